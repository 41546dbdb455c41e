#!/usr/bin/env python3
"""Writes the sandbox's mall catalogue into this folder: categories.json, brands.json,
stores.json, goods.json, home.json, and carts.json (what the fixture members' carts hold when
the sandbox's state is new). Standard library only. The generator draws from its
own seeded random sequence and writes ordered JSON, so running it again gives the same files
byte for byte.

    sandbox/data/mall/make-catalogue.py           # rewrite the files
    sandbox/data/mall/make-catalogue.py --check   # exit 1 when a file differs from its output

Addresses use "{sandbox}" for the server's root; the sandbox replaces it when it answers.
Pictures are not files: the sandbox draws each one on request from the records here
(/img/<kind>/<id>), so a record only names the picture and carries what the drawing needs.
Money is written as yuan with two decimals ("59.90") and computed here in whole cents.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SB = "{sandbox}"
MASK = (1 << 64) - 1


class Rand:
    """xorshift64*: the same sequence on every Python version."""

    def __init__(self, seed):
        self.s = (seed & MASK) or 0x9E3779B97F4A7C15

    def next(self):
        s = self.s
        s ^= s >> 12
        s ^= (s << 25) & MASK
        s ^= s >> 27
        self.s = s
        return (s * 0x2545F4914F6CDD1D) & MASK

    def below(self, n):
        return (self.next() >> 11) % n

    def between(self, lo, hi):
        return lo + self.below(hi - lo + 1)

    def pick(self, seq):
        return seq[self.below(len(seq))]

    def chance(self, percent):
        return self.below(100) < percent

    def shuffled(self, seq):
        out = list(seq)
        for i in range(len(out) - 1, 0, -1):
            j = self.below(i + 1)
            out[i], out[j] = out[j], out[i]
        return out


R = Rand(20261208)


def yuan(cents):
    sign = "-" if cents < 0 else ""
    cents = abs(cents)
    return "%s%d.%02d" % (sign, cents // 100, cents % 100)


def shop_price(cents, rand=None):
    """A price as shops write them: 1299.00, 199.90, 59.90 and the like."""
    rand = rand or R
    if cents >= 100000:
        return (cents // 10000) * 10000 - rand.pick([100, 100, 200, 0])
    if cents >= 10000:
        return (cents // 1000) * 1000 - rand.pick([100, 10, 20, 0, 50])
    return (cents // 100) * 100 + rand.pick([90, 50, 80, 0, 90])


def rating():
    tenths = R.between(45, 50)
    return "%d.%d" % (tenths // 10, tenths % 10)


def image(kind, pid, index=0, file_type=".jpg"):
    return {"index": str(index), "imageUrl": "%s/img/%s/%s" % (SB, kind, pid), "imageName": pid,
            "imageFileType": file_type}


def picture_url(kind, pid, ext=".jpg", size=None):
    tail = "_%dX%d" % (size, size) if size else ""
    return "%s/img/%s/%s%s%s" % (SB, kind, pid, tail, ext)


# Colours by name; SKU colour values draw their pictures in these.
COLOURS = {
    "曜石黑": "#2B2D33", "冰川蓝": "#7FB3D5", "晨曦金": "#E8C07D", "月光白": "#E9E9EC", "樱花粉": "#F2B2C0",
    "薄荷绿": "#A3D5B5", "雾霾蓝": "#8EA4C8", "燕麦色": "#D8C8A8", "酒红色": "#8E2B3A", "藏青色": "#243A5E",
    "卡其色": "#C3A677", "米白色": "#F2EBDD", "深灰色": "#555B61", "浅灰色": "#BFC3C7", "军绿色": "#5F6B3A",
    "焦糖色": "#B0703A", "宝石蓝": "#2A5CAA", "柠檬黄": "#F2D64B", "珊瑚橙": "#F08A5D", "香芋紫": "#B9A3D6",
    "奶茶色": "#CDAA8A", "经典黑": "#222326", "象牙白": "#F3EFE4", "中国红": "#C8282E", "远峰蓝": "#5D7FA3",
    "松柏绿": "#3E6B4F", "暮光紫": "#6E5A8E", "落日橙": "#E7773C", "星空灰": "#6B6F76", "玫瑰金": "#D9A89A",
}
PATTERNS = [("青花瓷", "#3A5BA0"), ("星空", "#2C2F5A"), ("樱花", "#F2B2C0"), ("山水", "#6E8B74"),
            ("熊猫", "#3C3C3C"), ("锦鲤", "#E2603B"), ("仙鹤", "#CFD8DC"), ("祥云", "#C9A45C"),
            ("猫咪", "#F3C98B"), ("柴犬", "#D9A066"), ("牛油果", "#8DB255"), ("西瓜", "#E85C5C"),
            ("大理石", "#D7D7D2"), ("极光", "#58B4A9"), ("复古格纹", "#A0524A"), ("波点", "#F4E04D"),
            ("渐变紫", "#8E6FC1"), ("迷彩", "#6A704C"), ("水墨", "#8A8A8A"), ("故宫红墙", "#A7312E")]
PHONE_MODELS = ["星耀 X50", "星耀 X50 Pro", "星耀 X50 Pro+", "星耀 Nova 12", "星耀 Nova 12 Ultra",
                "星耀 畅享 70", "凌云 K9", "凌云 K9 Pro", "凌云 Note 13", "凌云 Note 13 Pro",
                "极客派 G5", "极客派 G5 Max", "极客派 S2", "极客派 S2 青春版", "凌云 Mate 8",
                "凌云 Mate 8 Pro", "星耀 折叠 F3", "极客派 Fold 2", "星耀 mini 3", "凌云 Play 6"]

# Attribute pools: (name, values, cents added per value position or None).
ATTR = {
    "phone_colour": ("颜色", ["曜石黑", "冰川蓝", "晨曦金", "月光白", "暮光紫", "松柏绿"], None),
    "phone_storage": ("版本", ["8GB+128GB", "8GB+256GB", "12GB+256GB", "12GB+512GB", "16GB+1TB"],
                      [0, 30000, 60000, 100000, 180000]),
    "gadget_colour": ("颜色", ["经典黑", "象牙白", "远峰蓝", "樱花粉", "薄荷绿", "星空灰"], None),
    "case_pattern": ("图案", [p for p, _ in PATTERNS], None),
    "case_model": ("适用机型", PHONE_MODELS, None),
    "cable_len": ("规格", ["1米", "1.5米", "2米", "3米"], [0, 500, 1000, 2000]),
    "laptop_spec": ("配置", ["i5/16G/512G", "i7/16G/1T", "i7/32G/1T", "i9/32G/2T"], [0, 100000, 180000, 350000]),
    "drive_cap": ("容量", ["512GB", "1TB", "2TB", "4TB"], [0, 15000, 35000, 80000]),
    "appliance_colour": ("颜色", ["月光白", "星空灰", "奶茶色", "薄荷绿"], None),
    "appliance_cap": ("规格", ["标准款", "升级款", "旗舰款"], [0, 10000, 25000]),
    "ricecooker_cap": ("容量", ["3L", "4L", "5L"], [0, 5000, 10000]),
    "food_weight": ("规格", ["250g", "500g", "1000g", "礼盒装1.5kg"], [0, 2000, 5000, 12000]),
    "food_flavour": ("口味", ["原味", "盐焗", "奶香", "碳烤", "蜂蜜黄油", "海苔", "麻辣", "五香"], None),
    "snack_flavour": ("口味", ["原味", "香辣", "黑椒", "孜然", "蜜汁", "藤椒"], None),
    "tea_grade": ("等级", ["特级", "一级", "明前特级", "珍藏级"], [0, 5000, 12000, 30000]),
    "tea_pack": ("包装", ["罐装", "礼盒装", "袋装"], None),
    "coffee_roast": ("烘焙度", ["浅烘", "中烘", "深烘"], None),
    "coffee_weight": ("规格", ["227g", "454g", "1kg"], [0, 4000, 10000]),
    "honey_weight": ("规格", ["500g", "1000g", "2瓶装"], [0, 3000, 6000]),
    "rice_weight": ("规格", ["2.5kg", "5kg", "10kg"], [0, 2500, 6000]),
    "oil_volume": ("规格", ["1.8L", "5L", "5L*2桶"], [0, 5000, 12000]),
    "sauce_pack": ("规格", ["单瓶装", "两瓶装", "家庭组合装"], [0, 1000, 3000]),
    "fruit_weight": ("规格", ["2.5kg", "5kg", "5kg礼盒"], [0, 3000, 6000]),
    "fruit_size": ("果径", ["中果", "大果", "特大果"], [0, 1000, 2500]),
    "cloth_colour": ("颜色", ["经典黑", "米白色", "燕麦色", "雾霾蓝", "酒红色", "藏青色", "卡其色", "焦糖色",
                            "浅灰色", "军绿色", "樱花粉", "珊瑚橙"], None),
    "cloth_size": ("尺码", ["S", "M", "L", "XL", "XXL", "XXXL"], None),
    "shoe_size": ("尺码", ["35", "36", "37", "38", "39", "40", "41", "42", "43", "44", "45"], None),
    "bag_colour": ("颜色", ["经典黑", "深灰色", "藏青色", "卡其色", "酒红色"], None),
    "suitcase_size": ("尺寸", ["20英寸", "24英寸", "28英寸"], [0, 10000, 20000]),
    "beauty_volume": ("规格", ["30ml", "50ml", "100ml"], [0, 12000, 28000]),
    "lipstick_shade": ("色号", ["#01 正红", "#05 豆沙", "#12 枫叶红", "#26 蜜桃", "#33 奶茶", "#46 烂番茄",
                              "#58 玫瑰", "#72 珊瑚"], None),
    "mask_pack": ("规格", ["5片装", "10片装", "20片装"], [0, 4000, 10000]),
    "bedding_size": ("尺寸", ["1.5米床", "1.8米床", "2.0米床"], [0, 10000, 20000]),
    "bedding_colour": ("颜色", ["象牙白", "燕麦色", "雾霾蓝", "樱花粉", "浅灰色"], None),
    "furniture_colour": ("颜色", ["原木色", "胡桃色", "象牙白"], None),
    "furniture_size": ("尺寸", ["1.2米", "1.4米", "1.6米"], [0, 20000, 40000]),
    "pan_size": ("规格", ["26cm", "28cm", "30cm", "32cm"], [0, 3000, 6000, 9000]),
    "tableware_set": ("套装", ["4人套装", "6人套装", "10人套装"], [0, 6000, 15000]),
    "lamp_colour": ("颜色", ["月光白", "星空灰", "原木色"], None),
    "milk_stage": ("段数", ["1段", "2段", "3段"], None),
    "milk_pack": ("规格", ["800g单罐", "800g*2罐", "800g*6罐"], [0, 28000, 80000]),
    "diaper_size": ("尺码", ["NB", "S", "M", "L", "XL", "XXL"], None),
    "diaper_pack": ("规格", ["单包", "2包装", "4包装"], [0, 8000, 20000]),
    "kid_size": ("尺码", ["90cm", "100cm", "110cm", "120cm", "130cm", "140cm"], None),
    "toy_set": ("套装", ["基础款", "进阶款", "豪华款"], [0, 10000, 25000]),
    "bottle_volume": ("容量", ["160ml", "240ml", "300ml"], [0, 1000, 2000]),
    "sport_colour": ("颜色", ["经典黑", "白色", "中国红", "宝石蓝", "荧光绿", "落日橙"], None),
    "mat_thick": ("厚度", ["6mm", "8mm", "10mm"], [0, 2000, 4000]),
    "dumbbell_weight": ("重量", ["5kg*2", "10kg*2", "15kg*2", "20kg*2"], [0, 8000, 16000, 25000]),
    "tent_size": ("规格", ["2人", "3-4人", "5-8人"], [0, 20000, 50000]),
    "ball_size": ("型号", ["5号", "6号", "7号"], None),
    "book_binding": ("版本", ["平装", "精装", "典藏版"], [0, 2000, 6000]),
    "book_set": ("套装", ["单册", "全套"], [0, 10000]),
    "liquor_volume": ("规格", ["500ml单瓶", "500ml*2瓶", "500ml*6瓶整箱"], [0, 60000, 200000]),
    "wine_pack": ("规格", ["750ml单支", "750ml*2支礼盒", "750ml*6支整箱"], [0, 15000, 50000]),
    "beer_pack": ("规格", ["330ml*6罐", "330ml*12罐", "330ml*24罐"], [0, 5000, 11000]),
    "water_pack": ("规格", ["550ml*12瓶", "550ml*24瓶", "5L*4桶"], [0, 2500, 1500]),
}
FLAT = (None, None)  # attribute pair of a product without choices

# One entry per third-level category:
# id, name, english name, shape drawn on its pictures, second-level parent.
# goods: count; stems: (name stem, short name for pictures); attrs: (pool 1, pool 2 or None);
# shapes: allowed (n1, n2) matrices; price: (low, high) cents; sells: selling points; keys: words.
LEAVES = {}
TREE = [
    ("11", "数码", "Digital", "phone", "潮流数码 焕新体验", [
        ("1101", "手机通讯", "Phones", [
            ("110101", "手机", "Mobile Phones", "phone", dict(
                goods=12, brands=["星耀", "凌云", "极客派"],
                stems=[("X50 Pro 5G全网通手机", "5G手机"), ("Nova 12 轻薄拍照手机", "拍照手机"),
                       ("畅享 70 大电池长续航手机", "长续航手机"), ("K9 Pro 游戏电竞手机", "电竞手机"),
                       ("折叠 F3 折叠屏手机", "折叠屏手机"), ("Note 13 超清影像手机", "影像手机")],
                attrs=("phone_colour", "phone_storage"), shapes=[(3, 4), (4, 3), (2, 5), (4, 4), (1, 3)],
                price=(109900, 699900), sells=["1亿像素超清主摄", "5000mAh大电池", "120W超级快充",
                                               "6.7英寸OLED直屏", "IP68防尘防水"],
                keys=["手机", "智能手机", "5G", "拍照"])),
            ("110102", "手机配件", "Phone Accessories", "case", dict(
                goods=6, brands=["极客派", "觅光"],
                stems=[("国潮印花手机壳 全包防摔", "国潮手机壳"), ("磨砂亲肤手机壳", "磨砂手机壳"),
                       ("钢化膜高清防指纹", "钢化膜")],
                attrs=("case_pattern", "case_model"), shapes=[(4, 6), (6, 5), (1, 8), (3, 1)],
                price=(1990, 5990), sells=["四角气囊防摔", "精准开孔", "不发黄不变形"],
                keys=["手机壳", "保护壳", "配件", "防摔"])),
            ("110103", "充电线材", "Chargers and Cables", "cable", dict(
                goods=5, brands=["极客派", "觅光"],
                stems=[("65W氮化镓快充充电器", "快充头"), ("Type-C编织数据线", "数据线"),
                       ("磁吸无线充电宝 10000mAh", "充电宝")],
                attrs=("gadget_colour", "cable_len"), shapes=[(2, 3), (1, 4), (3, 1), (1, 1)],
                price=(2990, 16900), sells=["多协议快充", "耐弯折编织线身", "小巧便携"],
                keys=["充电器", "数据线", "快充", "充电宝"])),
        ]),
        ("1102", "影音娱乐", "Audio and Wearables", [
            ("110201", "耳机", "Headphones", "headphones", dict(
                goods=8, brands=["声悦", "星耀", "觅光"],
                stems=[("Air 3 主动降噪真无线蓝牙耳机", "降噪耳机"), ("Buds 运动防水蓝牙耳机", "运动耳机"),
                       ("头戴式无线降噪耳机", "头戴耳机"), ("开放式挂耳骨传导耳机", "骨传导耳机")],
                attrs=("gadget_colour", None), shapes=[(3, 1), (4, 1), (2, 1), (1, 1)],
                price=(19900, 199900), sells=["-48dB深度降噪", "40小时续航", "空间音频", "IPX5防水"],
                keys=["耳机", "蓝牙耳机", "降噪", "无线"])),
            ("110202", "音箱", "Speakers", "speaker", dict(
                goods=4, brands=["声悦", "星耀"],
                stems=[("Mini 智能蓝牙音箱", "智能音箱"), ("户外便携防水音箱", "便携音箱"),
                       ("家庭影院回音壁", "回音壁")],
                attrs=("gadget_colour", None), shapes=[(2, 1), (3, 1), (1, 1)],
                price=(19900, 299900), sells=["360°环绕声", "语音助手", "多设备互联"],
                keys=["音箱", "蓝牙音箱", "音响", "智能家居"])),
            ("110203", "智能手表", "Smart Watches", "watch", dict(
                goods=5, brands=["星耀", "凌云", "疾风"],
                stems=[("Watch 4 智能手表 血氧心率监测", "智能手表"), ("Band 8 运动手环", "运动手环"),
                       ("儿童电话手表 4G全网通", "儿童手表")],
                attrs=("gadget_colour", None), shapes=[(3, 1), (2, 1), (4, 1)],
                price=(22900, 249900), sells=["14天超长续航", "百种运动模式", "心率血氧监测"],
                keys=["手表", "智能手表", "手环", "穿戴"])),
        ]),
        ("1103", "电脑办公", "Computers", [
            ("110301", "笔记本电脑", "Laptops", "laptop", dict(
                goods=6, brands=["凌云", "星耀", "极客派"],
                stems=[("MateBook 14 轻薄笔记本", "轻薄本"), ("灵越 16 高性能游戏本", "游戏本"),
                       ("Air 13 全金属商务本", "商务本")],
                attrs=("gadget_colour", "laptop_spec"), shapes=[(2, 3), (1, 4), (2, 2)],
                price=(399900, 899900), sells=["2.8K高刷屏", "全金属机身", "长效续航"],
                keys=["笔记本", "电脑", "笔记本电脑", "办公"])),
            ("110302", "键鼠外设", "Keyboards and Mice", "mouse", dict(
                goods=5, brands=["极客派", "觅光"],
                stems=[("无线静音鼠标", "无线鼠标"), ("机械键盘 青轴 RGB背光", "机械键盘"),
                       ("键鼠套装 无线办公", "键鼠套装")],
                attrs=("gadget_colour", None), shapes=[(3, 1), (2, 1), (1, 1)],
                price=(5990, 59900), sells=["静音按键", "2.4G无线连接", "人体工学设计"],
                keys=["鼠标", "键盘", "外设", "办公"])),
            ("110303", "存储设备", "Storage", "drive", dict(
                goods=4, brands=["凌云", "极客派"],
                stems=[("移动固态硬盘 Type-C", "移动硬盘"), ("高速U盘 USB3.2", "U盘")],
                attrs=("drive_cap", None), shapes=[(3, 1), (4, 1), (2, 1)],
                price=(9900, 59900), sells=["读速1050MB/s", "抗摔耐用", "小巧便携"],
                keys=["硬盘", "固态硬盘", "U盘", "存储"])),
        ]),
    ]),
    ("12", "家电", "Appliances", "ricecooker", "品质家电 智享生活", [
        ("1201", "厨房电器", "Kitchen Appliances", [
            ("120101", "电饭煲", "Rice Cookers", "ricecooker", dict(
                goods=4, brands=["美家乐", "海岳"],
                stems=[("IH电磁加热电饭煲", "IH电饭煲"), ("智能预约迷你电饭煲", "迷你电饭煲")],
                attrs=("appliance_colour", "ricecooker_cap"), shapes=[(2, 3), (1, 3), (1, 1)],
                price=(19900, 99900), sells=["IH立体加热", "24小时预约", "不粘内胆"],
                keys=["电饭煲", "电饭锅", "厨房电器"])),
            ("120102", "空气炸锅", "Air Fryers", "pot", dict(
                goods=3, brands=["美家乐", "暖居"],
                stems=[("可视空气炸锅 5.5L", "空气炸锅"), ("蒸烤炸一体机", "蒸烤一体机")],
                attrs=("appliance_colour", None), shapes=[(2, 1), (3, 1)],
                price=(29900, 129900), sells=["无油低脂", "可视窗口", "一键菜单"],
                keys=["空气炸锅", "烤箱", "厨房电器"])),
            ("120103", "料理机", "Blenders", "blender", dict(
                goods=3, brands=["美家乐", "海岳"],
                stems=[("破壁料理机 静音加热", "破壁机"), ("便携榨汁杯 无线", "榨汁杯")],
                attrs=("appliance_colour", None), shapes=[(2, 1), (1, 1)],
                price=(12900, 149900), sells=["低噪破壁", "8叶精钢刀", "一键清洗"],
                keys=["破壁机", "料理机", "榨汁机", "豆浆机"])),
        ]),
        ("1202", "生活电器", "Home Appliances", [
            ("120201", "吸尘器", "Vacuum Cleaners", "vacuum", dict(
                goods=4, brands=["清风", "海岳"],
                stems=[("无线手持吸尘器 大吸力", "无线吸尘器"), ("扫拖一体机器人", "扫地机器人")],
                attrs=("appliance_colour", "appliance_cap"), shapes=[(1, 3), (2, 2), (1, 1)],
                price=(99900, 399900), sells=["25000Pa大吸力", "激光导航", "自动集尘"],
                keys=["吸尘器", "扫地机器人", "清洁"])),
            ("120202", "加湿器", "Humidifiers", "humidifier", dict(
                goods=3, brands=["清风", "暖居"],
                stems=[("无雾加湿器 4L大容量", "加湿器"), ("香薰加湿器 卧室静音", "香薰加湿器")],
                attrs=("appliance_colour", None), shapes=[(3, 1), (2, 1)],
                price=(9900, 49900), sells=["无雾加湿", "静音睡眠", "恒湿控制"],
                keys=["加湿器", "香薰", "卧室"])),
            ("120203", "风扇", "Fans", "fan", dict(
                goods=3, brands=["清风", "美家乐"],
                stems=[("空气循环扇 落地", "循环扇"), ("无叶风扇 遥控", "无叶风扇")],
                attrs=("appliance_colour", None), shapes=[(2, 1), (1, 1)],
                price=(19900, 89900), sells=["3D立体送风", "直流变频", "12档风速"],
                keys=["风扇", "电风扇", "循环扇"])),
        ]),
        ("1203", "个护健康", "Personal Care", [
            ("120301", "电动牙刷", "Electric Toothbrushes", "toothbrush", dict(
                goods=4, brands=["清风", "澜颜"],
                stems=[("声波电动牙刷 成人款", "电动牙刷"), ("儿童电动牙刷 软毛", "儿童牙刷")],
                attrs=("gadget_colour", None), shapes=[(3, 1), (4, 1), (2, 1)],
                price=(9900, 59900), sells=["42000次/分钟声波", "4种清洁模式", "IPX7防水"],
                keys=["牙刷", "电动牙刷", "个护"])),
            ("120302", "吹风机", "Hair Dryers", "hairdryer", dict(
                goods=3, brands=["清风", "澜颜"],
                stems=[("高速负离子吹风机", "高速吹风机"), ("折叠便携吹风机", "便携吹风机")],
                attrs=("gadget_colour", None), shapes=[(3, 1), (2, 1)],
                price=(19900, 199900), sells=["11万转高速马达", "负离子护发", "恒温不伤发"],
                keys=["吹风机", "电吹风", "个护"])),
            ("120303", "剃须刀", "Shavers", "shaver", dict(
                goods=3, brands=["清风", "凌云"],
                stems=[("三刀头电动剃须刀", "剃须刀"), ("迷你便携剃须刀", "迷你剃须刀")],
                attrs=("gadget_colour", None), shapes=[(2, 1), (1, 1)],
                price=(14900, 89900), sells=["全身水洗", "智能感应", "Type-C快充"],
                keys=["剃须刀", "刮胡刀", "个护"])),
        ]),
    ]),
    ("13", "食品", "Food", "bag", "舌尖美味 产地直达", [
        ("1301", "休闲零食", "Snacks", [
            ("130101", "坚果炒货", "Nuts", "nut", dict(
                goods=8, brands=["山野集", "良味铺"],
                stems=[("每日坚果 混合果仁", "每日坚果"), ("手剥巴旦木", "巴旦木"), ("碧根果 奶油味", "碧根果"),
                       ("夏威夷果 盐焗", "夏威夷果"), ("开心果 原色无漂白", "开心果")],
                attrs=("food_weight", "food_flavour"), shapes=[(3, 4), (2, 3), (1, 4), (3, 1), (4, 2)],
                price=(2990, 12900), sells=["颗颗饱满", "当季新货", "独立小包装"],
                keys=["坚果", "零食", "炒货", "年货"])),
            ("130102", "饼干糕点", "Biscuits and Pastries", "cookie", dict(
                goods=6, brands=["良味铺", "禾田"],
                stems=[("黄油曲奇礼盒", "曲奇"), ("传统手工月饼", "月饼"), ("全麦苏打饼干", "苏打饼干"),
                       ("蛋黄酥 雪媚娘", "蛋黄酥")],
                attrs=("food_weight", None), shapes=[(3, 1), (2, 1), (1, 1)],
                price=(1990, 9900), sells=["新鲜烘焙", "酥松香甜", "送礼佳品"],
                keys=["饼干", "糕点", "零食", "早餐"])),
            ("130103", "肉干肉脯", "Jerky", "jerky", dict(
                goods=5, brands=["山野集", "良味铺"],
                stems=[("风干牛肉干 内蒙古", "牛肉干"), ("猪肉脯 靖江特产", "猪肉脯"), ("卤味鸭脖", "鸭脖")],
                attrs=("snack_flavour", None), shapes=[(4, 1), (3, 1), (1, 1)],
                price=(2990, 15900), sells=["真材实料", "手撕有嚼劲", "独立包装"],
                keys=["牛肉干", "肉脯", "零食", "卤味"])),
        ]),
        ("1302", "茶饮冲调", "Tea and Drinks", [
            ("130201", "茶叶", "Tea", "tea", dict(
                goods=7, brands=["茶语", "山野集"],
                stems=[("西湖龙井 绿茶", "西湖龙井"), ("武夷山大红袍 岩茶", "大红袍"), ("云南普洱熟茶饼", "普洱茶"),
                       ("安溪铁观音 清香型", "铁观音"), ("福鼎白茶 白牡丹", "福鼎白茶")],
                attrs=("tea_grade", "tea_pack"), shapes=[(3, 2), (2, 3), (4, 1), (1, 3)],
                price=(8900, 59900), sells=["核心产区", "传统工艺", "口感醇厚"],
                keys=["茶叶", "绿茶", "红茶", "送礼"])),
            ("130202", "咖啡", "Coffee", "coffee", dict(
                goods=5, brands=["茶语", "禾田"],
                stems=[("云南小粒咖啡豆", "咖啡豆"), ("冻干速溶咖啡 黑咖啡", "冻干咖啡"), ("挂耳咖啡 手冲", "挂耳咖啡")],
                attrs=("coffee_roast", "coffee_weight"), shapes=[(3, 3), (2, 2), (1, 3)],
                price=(4990, 19900), sells=["新鲜烘焙", "0糖0脂", "冷热皆宜"],
                keys=["咖啡", "咖啡豆", "速溶", "提神"])),
            ("130203", "蜂蜜", "Honey", "jar", dict(
                goods=4, brands=["山野集", "禾田"],
                stems=[("土蜂蜜 百花蜜", "百花蜜"), ("枇杷蜜 纯正", "枇杷蜜"), ("柠檬蜂蜜茶", "蜂蜜柠檬茶")],
                attrs=("honey_weight", None), shapes=[(3, 1), (2, 1)],
                price=(3990, 12900), sells=["成熟封盖蜜", "无添加", "深山蜂场"],
                keys=["蜂蜜", "冲调", "养生"])),
        ]),
        ("1303", "粮油调味", "Staples", [
            ("130301", "大米", "Rice", "ricebag", dict(
                goods=4, brands=["禾田", "良味铺"],
                stems=[("五常稻花香大米", "五常大米"), ("泰国茉莉香米", "茉莉香米"), ("东北珍珠米", "珍珠米")],
                attrs=("rice_weight", None), shapes=[(3, 1), (2, 1)],
                price=(3990, 16900), sells=["当季新米", "粒粒晶莹", "产地直发"],
                keys=["大米", "米", "粮油", "主食"])),
            ("130302", "食用油", "Cooking Oil", "oil", dict(
                goods=4, brands=["禾田", "良味铺"],
                stems=[("压榨一级花生油", "花生油"), ("山茶籽油 冷榨", "山茶油"), ("特级初榨橄榄油", "橄榄油")],
                attrs=("oil_volume", None), shapes=[(3, 1), (2, 1)],
                price=(4990, 29900), sells=["物理压榨", "浓香醇正", "非转基因"],
                keys=["食用油", "花生油", "橄榄油", "粮油"])),
            ("130303", "调味品", "Seasonings", "sauce", dict(
                goods=4, brands=["良味铺", "禾田"],
                stems=[("特级生抽酱油 零添加", "生抽"), ("山西老陈醋 五年陈酿", "老陈醋"), ("郫县豆瓣酱", "豆瓣酱")],
                attrs=("sauce_pack", None), shapes=[(3, 1), (2, 1), (1, 1)],
                price=(990, 5990), sells=["古法酿造", "零添加", "厨房必备"],
                keys=["调味品", "酱油", "醋", "调料"])),
        ]),
        ("1304", "生鲜水果", "Fresh Fruit", [
            ("130401", "水果", "Fruit", "apple", dict(
                goods=6, brands=["鲜果时光", "山野集"],
                stems=[("烟台红富士苹果", "红富士苹果"), ("赣南脐橙", "赣南脐橙"), ("海南金钻凤梨", "凤梨"),
                       ("阳光玫瑰青提", "青提")],
                attrs=("fruit_weight", "fruit_size"), shapes=[(3, 3), (2, 3), (3, 1), (1, 2)],
                price=(3990, 15900), sells=["产地直发", "坏果包赔", "当季现摘"],
                keys=["水果", "苹果", "橙子", "生鲜"])),
        ]),
    ]),
    ("14", "服饰", "Fashion", "shirt", "新季上新 穿出态度", [
        ("1401", "女装", "Women", [
            ("140101", "连衣裙", "Dresses", "dress", dict(
                goods=6, brands=["素衣", "城野"],
                stems=[("法式碎花连衣裙 收腰", "碎花连衣裙"), ("针织长裙 秋冬", "针织长裙"), ("真丝吊带裙", "真丝吊带裙")],
                attrs=("cloth_colour", "cloth_size"), shapes=[(3, 4), (2, 5), (4, 4), (1, 4)],
                price=(19900, 89900), sells=["垂顺面料", "显瘦版型", "百搭款式"],
                keys=["连衣裙", "裙子", "女装", "长裙"])),
            ("140102", "针织衫", "Knitwear", "sweater", dict(
                goods=5, brands=["素衣", "棉麻记"],
                stems=[("羊毛开衫 慵懒风", "羊毛开衫"), ("高领打底毛衣", "打底毛衣"), ("羊绒针织衫", "羊绒衫")],
                attrs=("cloth_colour", "cloth_size"), shapes=[(4, 4), (3, 5), (2, 3)],
                price=(15900, 69900), sells=["亲肤不扎", "保暖舒适", "多色可选"],
                keys=["针织衫", "毛衣", "开衫", "女装"])),
            ("140103", "羽绒服", "Down Jackets", "coat", dict(
                goods=5, brands=["城野", "峰行"],
                stems=[("白鹅绒长款羽绒服", "长款羽绒服"), ("轻薄短款羽绒服", "短款羽绒服"), ("连帽面包服", "面包服")],
                attrs=("cloth_colour", "cloth_size"), shapes=[(3, 5), (4, 4), (2, 6)],
                price=(59900, 199900), sells=["90%白鹅绒", "防风防泼水", "零下30度保暖"],
                keys=["羽绒服", "外套", "冬装", "女装"])),
        ]),
        ("1402", "男装", "Men", [
            ("140201", "T恤", "T-shirts", "shirt", dict(
                goods=6, brands=["城野", "棉麻记", "疾风"],
                stems=[("纯棉圆领短袖T恤", "纯棉T恤"), ("重磅宽松T恤", "宽松T恤"), ("冰丝速干T恤", "速干T恤")],
                attrs=("cloth_colour", "cloth_size"), shapes=[(6, 5), (4, 6), (3, 4), (12, 6)],
                price=(5990, 19900), sells=["新疆长绒棉", "不易变形", "透气舒适"],
                keys=["T恤", "短袖", "男装", "体恤"])),
            ("140202", "衬衫", "Shirts", "shirt", dict(
                goods=5, brands=["城野", "棉麻记"],
                stems=[("免烫商务衬衫 长袖", "商务衬衫"), ("亚麻休闲衬衫", "亚麻衬衫"), ("牛津纺衬衫", "牛津纺衬衫")],
                attrs=("cloth_colour", "cloth_size"), shapes=[(3, 5), (2, 4), (4, 5)],
                price=(12900, 39900), sells=["免烫抗皱", "修身版型", "商务休闲两穿"],
                keys=["衬衫", "长袖", "男装", "商务"])),
            ("140203", "休闲裤", "Trousers", "trousers", dict(
                goods=5, brands=["城野", "疾风"],
                stems=[("弹力直筒休闲裤", "休闲裤"), ("工装束脚裤", "工装裤"), ("加绒牛仔裤", "牛仔裤")],
                attrs=("cloth_colour", "cloth_size"), shapes=[(3, 5), (2, 6), (4, 4)],
                price=(12900, 39900), sells=["四面弹力", "不起球", "显腿长"],
                keys=["裤子", "休闲裤", "牛仔裤", "男装"])),
        ]),
        ("1403", "鞋靴", "Shoes", [
            ("140301", "休闲鞋", "Casual Shoes", "shoe", dict(
                goods=6, brands=["步履", "疾风"],
                stems=[("小白鞋 百搭板鞋", "小白鞋"), ("复古德训鞋", "德训鞋"), ("帆布鞋 高帮", "帆布鞋")],
                attrs=("cloth_colour", "shoe_size"), shapes=[(3, 8), (2, 10), (4, 6)],
                price=(15900, 59900), sells=["头层牛皮", "软底舒适", "百搭日常"],
                keys=["鞋", "板鞋", "休闲鞋", "帆布鞋"])),
            ("140302", "皮鞋", "Leather Shoes", "shoe", dict(
                goods=4, brands=["步履"],
                stems=[("商务正装皮鞋 系带", "商务皮鞋"), ("乐福鞋 一脚蹬", "乐福鞋")],
                attrs=("bag_colour", "shoe_size"), shapes=[(2, 7), (3, 6)],
                price=(39900, 129900), sells=["头层小牛皮", "手工缝制", "防滑耐磨"],
                keys=["皮鞋", "商务", "男鞋"])),
        ]),
        ("1404", "箱包", "Bags", [
            ("140401", "双肩包", "Backpacks", "backpack", dict(
                goods=4, brands=["城野", "峰行"],
                stems=[("通勤电脑双肩包", "电脑双肩包"), ("轻便旅行背包", "旅行背包")],
                attrs=("bag_colour", None), shapes=[(3, 1), (4, 1), (2, 1)],
                price=(14900, 49900), sells=["防泼水面料", "15.6英寸电脑仓", "USB充电口"],
                keys=["背包", "双肩包", "书包", "箱包"])),
            ("140402", "行李箱", "Luggage", "suitcase", dict(
                goods=4, brands=["城野", "峰行"],
                stems=[("铝框拉杆箱 静音万向轮", "铝框拉杆箱"), ("PC轻盈登机箱", "登机箱")],
                attrs=("bag_colour", "suitcase_size"), shapes=[(3, 3), (2, 3), (4, 2)],
                price=(29900, 119900), sells=["静音万向轮", "TSA海关锁", "耐压抗摔"],
                keys=["行李箱", "拉杆箱", "旅行箱"])),
        ]),
    ]),
    ("15", "美妆", "Beauty", "lipstick", "美丽加分 自信出众", [
        ("1501", "面部护肤", "Skin Care", [
            ("150101", "面霜乳液", "Creams", "jar", dict(
                goods=6, brands=["花间集", "澜颜", "玉泉"],
                stems=[("玻尿酸保湿面霜", "保湿面霜"), ("烟酰胺焕亮乳液", "焕亮乳液"), ("修护眼霜 淡化细纹", "修护眼霜")],
                attrs=("beauty_volume", None), shapes=[(3, 1), (2, 1), (1, 1)],
                price=(12900, 69900), sells=["深层补水", "温和不刺激", "敏感肌可用"],
                keys=["面霜", "乳液", "护肤", "保湿"])),
            ("150102", "精华", "Serums", "dropper", dict(
                goods=5, brands=["花间集", "澜颜"],
                stems=[("小棕瓶修护精华", "修护精华"), ("维C亮白精华液", "亮白精华"), ("寡肽抗皱原液", "抗皱原液")],
                attrs=("beauty_volume", None), shapes=[(3, 1), (2, 1)],
                price=(19900, 89900), sells=["28天焕新", "抗初老", "淡纹紧致"],
                keys=["精华", "原液", "护肤", "抗老"])),
            ("150103", "面膜", "Masks", "mask", dict(
                goods=4, brands=["玉泉", "花间集"],
                stems=[("补水保湿蚕丝面膜", "补水面膜"), ("清洁泥膜 去黑头", "清洁泥膜")],
                attrs=("mask_pack", None), shapes=[(3, 1), (2, 1)],
                price=(4990, 19900), sells=["一片补水", "贴肤轻薄", "温和清洁"],
                keys=["面膜", "护肤", "补水"])),
        ]),
        ("1502", "彩妆", "Makeup", [
            ("150201", "口红", "Lipsticks", "lipstick", dict(
                goods=5, brands=["花间集", "澜颜"],
                stems=[("丝绒哑光口红", "丝绒口红"), ("滋润镜面唇釉", "镜面唇釉"), ("国风雕花口红", "雕花口红")],
                attrs=("lipstick_shade", None), shapes=[(8, 1), (6, 1), (4, 1)],
                price=(9900, 35900), sells=["显白不挑皮", "持久不沾杯", "滋润不拔干"],
                keys=["口红", "唇釉", "彩妆", "唇膏"])),
            ("150202", "底妆", "Foundation", "bottle", dict(
                goods=4, brands=["澜颜", "玉泉"],
                stems=[("持妆粉底液 控油", "粉底液"), ("气垫BB霜 遮瑕", "气垫BB")],
                attrs=("beauty_volume", None), shapes=[(2, 1), (3, 1)],
                price=(12900, 49900), sells=["持妆12小时", "轻薄透气", "自然遮瑕"],
                keys=["粉底", "气垫", "彩妆", "底妆"])),
        ]),
        ("1503", "香水", "Fragrance", [
            ("150301", "香水", "Perfume", "perfume", dict(
                goods=5, brands=["花间集", "澜颜"],
                stems=[("栀子花淡香水", "栀子淡香水"), ("木质调男士香水", "男士香水"), ("白茶香氛礼盒", "白茶香氛")],
                attrs=("beauty_volume", None), shapes=[(3, 1), (2, 1), (1, 1)],
                price=(19900, 99900), sells=["清新持久", "精美礼盒", "节日送礼"],
                keys=["香水", "香氛", "送礼"])),
        ]),
    ]),
    ("16", "家居", "Home", "sofa", "温馨家居 质感生活", [
        ("1601", "床上用品", "Bedding", [
            ("160101", "床品套件", "Bedding Sets", "bed", dict(
                goods=5, brands=["云眠", "拾屋"],
                stems=[("全棉四件套 贡缎", "全棉四件套"), ("水洗棉床品三件套", "水洗棉三件套"), ("天丝四件套 冰丝", "天丝四件套")],
                attrs=("bedding_colour", "bedding_size"), shapes=[(4, 3), (3, 3), (5, 2)],
                price=(19900, 99900), sells=["100支长绒棉", "亲肤透气", "不起球不褪色"],
                keys=["四件套", "床品", "床单", "被套"])),
            ("160102", "枕头被子", "Pillows and Quilts", "pillow", dict(
                goods=5, brands=["云眠", "拾屋"],
                stems=[("乳胶枕 护颈", "乳胶枕"), ("桑蚕丝被 春秋款", "蚕丝被"), ("羽绒枕 酒店同款", "羽绒枕")],
                attrs=("bedding_size", None), shapes=[(3, 1), (2, 1), (1, 1)],
                price=(9900, 129900), sells=["泰国天然乳胶", "酒店同款", "四季可用"],
                keys=["枕头", "被子", "蚕丝被", "床品"])),
        ]),
        ("1602", "家具", "Furniture", [
            ("160201", "沙发", "Sofas", "sofa", dict(
                goods=3, brands=["木之本", "拾屋"],
                stems=[("北欧布艺沙发 三人位", "布艺沙发"), ("科技布懒人沙发", "懒人沙发")],
                attrs=("furniture_colour", "furniture_size"), shapes=[(3, 3), (2, 2)],
                price=(99900, 499900), sells=["高密度海绵", "可拆洗", "实木框架"],
                keys=["沙发", "家具", "客厅"])),
            ("160202", "书桌", "Desks", "desk", dict(
                goods=3, brands=["木之本"],
                stems=[("实木书桌 简约", "实木书桌"), ("电动升降桌", "升降桌")],
                attrs=("furniture_colour", "furniture_size"), shapes=[(3, 3), (2, 3)],
                price=(59900, 259900), sells=["北美白橡木", "环保水性漆", "稳固承重"],
                keys=["书桌", "电脑桌", "家具", "办公"])),
        ]),
        ("1603", "厨具餐具", "Kitchenware", [
            ("160301", "锅具", "Cookware", "pan", dict(
                goods=4, brands=["拾屋", "美家乐"],
                stems=[("不粘炒锅 麦饭石", "不粘炒锅"), ("铸铁珐琅锅", "珐琅锅"), ("不锈钢汤锅", "汤锅")],
                attrs=("pan_size", None), shapes=[(4, 1), (3, 1), (2, 1)],
                price=(9900, 69900), sells=["少油烟", "燃气电磁通用", "受热均匀"],
                keys=["锅", "炒锅", "厨具", "不粘锅"])),
            ("160302", "餐具", "Tableware", "bowl", dict(
                goods=4, brands=["拾屋", "木之本"],
                stems=[("骨瓷餐具套装", "骨瓷餐具"), ("日式陶瓷碗盘", "陶瓷碗盘")],
                attrs=("tableware_set", None), shapes=[(3, 1), (2, 1)],
                price=(9900, 59900), sells=["高温烧制", "可进微波炉", "简约设计"],
                keys=["餐具", "碗", "盘子", "厨具"])),
        ]),
        ("1604", "灯具照明", "Lighting", [
            ("160401", "台灯", "Desk Lamps", "lamp", dict(
                goods=4, brands=["拾屋", "凌云"],
                stems=[("护眼台灯 全光谱", "护眼台灯"), ("氛围落地灯", "落地灯")],
                attrs=("lamp_colour", None), shapes=[(3, 1), (2, 1)],
                price=(12900, 69900), sells=["国AA级照度", "无频闪", "智能调光"],
                keys=["台灯", "护眼灯", "灯具", "落地灯"])),
        ]),
    ]),
    ("17", "母婴", "Baby", "babybottle", "科学育儿 宝宝安心", [
        ("1701", "奶粉辅食", "Formula and Food", [
            ("170101", "婴幼儿奶粉", "Infant Formula", "can", dict(
                goods=4, brands=["贝贝熊", "小橡树"],
                stems=[("有机婴幼儿配方奶粉", "有机奶粉"), ("A2蛋白配方奶粉", "A2奶粉")],
                attrs=("milk_stage", "milk_pack"), shapes=[(3, 3), (3, 2), (1, 3)],
                price=(19900, 49900), sells=["进口奶源", "科学配比", "易吸收"],
                keys=["奶粉", "婴儿奶粉", "母婴"])),
            ("170102", "辅食", "Baby Food", "can", dict(
                goods=3, brands=["贝贝熊", "小橡树"],
                stems=[("高铁米粉", "高铁米粉"), ("宝宝溶豆 无添加", "宝宝溶豆")],
                attrs=("food_flavour", None), shapes=[(3, 1), (2, 1)],
                price=(3990, 12900), sells=["无添加蔗糖", "营养均衡", "入口即化"],
                keys=["辅食", "米粉", "宝宝零食", "母婴"])),
        ]),
        ("1702", "尿裤湿巾", "Diapers and Wipes", [
            ("170201", "纸尿裤", "Diapers", "diaper", dict(
                goods=4, brands=["贝贝熊", "小橡树"],
                stems=[("超薄透气纸尿裤", "纸尿裤"), ("拉拉裤 成长裤", "拉拉裤")],
                attrs=("diaper_size", "diaper_pack"), shapes=[(6, 3), (5, 2), (4, 3)],
                price=(6990, 19900), sells=["3D瞬吸", "超薄透气", "不红屁屁"],
                keys=["纸尿裤", "尿不湿", "拉拉裤", "母婴"])),
            ("170202", "湿巾", "Wipes", "pack", dict(
                goods=3, brands=["贝贝熊", "小橡树"],
                stems=[("婴儿手口湿巾 80抽", "手口湿巾"), ("棉柔巾 一次性洗脸巾", "棉柔巾")],
                attrs=("diaper_pack", None), shapes=[(3, 1), (2, 1)],
                price=(2990, 8990), sells=["食品级原料", "无酒精无香精", "加厚柔软"],
                keys=["湿巾", "棉柔巾", "母婴"])),
        ]),
        ("1703", "童装玩具", "Kids and Toys", [
            ("170301", "童装", "Kids' Wear", "kidshirt", dict(
                goods=4, brands=["小橡树", "贝贝熊"],
                stems=[("儿童纯棉卫衣", "儿童卫衣"), ("宝宝连体衣 新生儿", "连体衣")],
                attrs=("cloth_colour", "kid_size"), shapes=[(3, 5), (4, 4), (2, 6)],
                price=(5990, 19900), sells=["A类婴幼儿标准", "纯棉亲肤", "宽松不勒"],
                keys=["童装", "儿童衣服", "宝宝衣服", "母婴"])),
            ("170302", "积木玩具", "Toys", "blocks", dict(
                goods=3, brands=["小橡树"],
                stems=[("大颗粒积木 城市系列", "大颗粒积木"), ("磁力片 益智拼搭", "磁力片")],
                attrs=("toy_set", None), shapes=[(3, 1), (2, 1)],
                price=(9900, 49900), sells=["ABS环保材质", "益智启蒙", "边角圆润"],
                keys=["积木", "玩具", "益智", "儿童"])),
            ("170303", "喂养用品", "Feeding", "babybottle", dict(
                goods=3, brands=["贝贝熊", "小橡树"],
                stems=[("宽口径玻璃奶瓶", "玻璃奶瓶"), ("PPSU防胀气奶瓶", "防胀气奶瓶")],
                attrs=("bottle_volume", None), shapes=[(3, 1), (2, 1)],
                price=(6990, 19900), sells=["防胀气设计", "耐高温", "宽口易清洗"],
                keys=["奶瓶", "喂养", "母婴"])),
        ]),
    ]),
    ("18", "运动", "Sports", "ball", "燃动全场 乐享运动", [
        ("1801", "运动鞋服", "Sportswear", [
            ("180101", "跑步鞋", "Running Shoes", "shoe", dict(
                goods=5, brands=["疾风", "跃动"],
                stems=[("缓震跑步鞋 碳板", "碳板跑鞋"), ("轻量透气跑步鞋", "轻量跑鞋"), ("越野跑鞋 防滑", "越野跑鞋")],
                attrs=("sport_colour", "shoe_size"), shapes=[(3, 9), (2, 11), (4, 6)],
                price=(29900, 109900), sells=["全掌碳板", "回弹缓震", "透气网面"],
                keys=["跑鞋", "运动鞋", "跑步", "鞋"])),
            ("180102", "运动服", "Sports Clothing", "shirt", dict(
                goods=4, brands=["疾风", "跃动", "峰行"],
                stems=[("速干运动T恤", "速干T恤"), ("运动紧身裤", "紧身裤"), ("防风运动外套", "运动外套")],
                attrs=("sport_colour", "cloth_size"), shapes=[(4, 5), (3, 6), (2, 4)],
                price=(7990, 39900), sells=["吸湿速干", "四面弹力", "反光安全条"],
                keys=["运动服", "速干衣", "健身", "跑步"])),
        ]),
        ("1802", "健身器材", "Fitness", [
            ("180201", "瑜伽用品", "Yoga", "mat", dict(
                goods=4, brands=["跃动", "疾风"],
                stems=[("TPE防滑瑜伽垫", "瑜伽垫"), ("瑜伽弹力带套装", "弹力带")],
                attrs=("sport_colour", "mat_thick"), shapes=[(3, 3), (4, 2), (2, 1)],
                price=(4990, 19900), sells=["双面防滑", "环保无味", "回弹性好"],
                keys=["瑜伽垫", "瑜伽", "健身"])),
            ("180202", "哑铃杠铃", "Weights", "dumbbell", dict(
                goods=3, brands=["跃动"],
                stems=[("可调节哑铃 家用", "可调哑铃"), ("包胶哑铃", "包胶哑铃")],
                attrs=("dumbbell_weight", None), shapes=[(4, 1), (3, 1)],
                price=(9900, 59900), sells=["快速调节重量", "静音包胶", "防滚设计"],
                keys=["哑铃", "健身", "器材"])),
        ]),
        ("1803", "户外装备", "Outdoor", [
            ("180301", "帐篷", "Tents", "tent", dict(
                goods=3, brands=["峰行"],
                stems=[("自动速开帐篷 防雨", "速开帐篷"), ("露营天幕 黑胶", "露营天幕")],
                attrs=("tent_size", None), shapes=[(3, 1), (2, 1)],
                price=(29900, 129900), sells=["3秒速开", "防雨防晒", "轻量收纳"],
                keys=["帐篷", "露营", "户外"])),
            ("180302", "登山包", "Hiking Packs", "backpack", dict(
                goods=3, brands=["峰行"],
                stems=[("专业登山包 50L", "登山包"), ("轻量徒步背包 30L", "徒步背包")],
                attrs=("bag_colour", None), shapes=[(3, 1), (2, 1)],
                price=(19900, 79900), sells=["背负系统透气", "防雨罩", "多仓分区"],
                keys=["登山包", "背包", "户外", "徒步"])),
        ]),
        ("1804", "球类", "Ball Games", [
            ("180401", "篮球足球", "Balls", "ball", dict(
                goods=4, brands=["疾风", "跃动"],
                stems=[("室内外通用篮球", "篮球"), ("比赛用足球", "足球")],
                attrs=("ball_size", None), shapes=[(3, 1), (2, 1)],
                price=(9900, 39900), sells=["PU材质", "耐磨防滑", "手感柔软"],
                keys=["篮球", "足球", "球类", "运动"])),
            ("180402", "羽毛球拍", "Badminton", "racket", dict(
                goods=3, brands=["疾风", "跃动"],
                stems=[("全碳素羽毛球拍 单拍", "羽毛球拍"), ("羽毛球拍双拍套装", "双拍套装")],
                attrs=("sport_colour", None), shapes=[(3, 1), (2, 1)],
                price=(12900, 69900), sells=["全碳素", "进攻型", "已穿线"],
                keys=["羽毛球拍", "羽毛球", "球拍", "运动"])),
        ]),
    ]),
    ("19", "图书", "Books", "book", "开卷有益 书香满怀", [
        ("1901", "文学小说", "Literature", [
            ("190101", "小说", "Fiction", "book", dict(
                goods=6, brands=["文渊书局", "青鸟出版"],
                stems=[("长河落日（长篇小说）", "长河落日"), ("山海之间（茅盾文学奖作品）", "山海之间"),
                       ("雾中灯塔（悬疑小说）", "雾中灯塔"), ("南方来信（短篇小说集）", "南方来信")],
                attrs=("book_binding", None), shapes=[(1, 1), (2, 1), (3, 1)],
                price=(2990, 8900), sells=["年度畅销", "名家力作", "豆瓣高分"],
                keys=["小说", "文学", "图书", "书"])),
            ("190102", "散文随笔", "Essays", "book", dict(
                goods=4, brands=["文渊书局", "青鸟出版"],
                stems=[("人间烟火（散文集）", "人间烟火"), ("慢下来的时光", "慢下来的时光"), ("旧城记忆", "旧城记忆")],
                attrs=("book_binding", None), shapes=[(1, 1), (2, 1)],
                price=(2990, 6900), sells=["治愈之作", "温暖人心", "精美插图"],
                keys=["散文", "随笔", "文学", "图书"])),
        ]),
        ("1902", "少儿读物", "Children's Books", [
            ("190201", "绘本", "Picture Books", "book", dict(
                goods=4, brands=["青鸟出版"],
                stems=[("小熊的四季（绘本全4册）", "小熊的四季"), ("月亮船（睡前故事）", "月亮船")],
                attrs=("book_set", None), shapes=[(2, 1), (1, 1)],
                price=(3990, 15900), sells=["3-6岁适读", "精装硬壳", "亲子共读"],
                keys=["绘本", "童书", "儿童", "图书"])),
            ("190202", "科普百科", "Science", "book", dict(
                goods=4, brands=["青鸟出版", "文渊书局"],
                stems=[("给孩子的宇宙百科", "宇宙百科"), ("恐龙大百科（立体书）", "恐龙百科")],
                attrs=("book_set", None), shapes=[(2, 1), (1, 1)],
                price=(4990, 19900), sells=["全彩印刷", "科学严谨", "趣味十足"],
                keys=["科普", "百科", "童书", "图书"])),
        ]),
        ("1903", "经管励志", "Business", [
            ("190301", "经济管理", "Management", "book", dict(
                goods=4, brands=["文渊书局"],
                stems=[("增长的逻辑", "增长的逻辑"), ("组织的力量", "组织的力量"), ("看懂财报", "看懂财报")],
                attrs=("book_binding", None), shapes=[(1, 1), (2, 1)],
                price=(3990, 9900), sells=["商学院推荐", "案例丰富", "实用方法"],
                keys=["管理", "经济", "商业", "图书"])),
            ("190302", "心理励志", "Self-help", "book", dict(
                goods=3, brands=["青鸟出版"],
                stems=[("允许一切发生", "允许一切发生"), ("好好说话的艺术", "好好说话")],
                attrs=("book_binding", None), shapes=[(1, 1), (2, 1)],
                price=(2990, 6900), sells=["百万读者推荐", "心理学入门", "治愈焦虑"],
                keys=["心理", "励志", "成长", "图书"])),
        ]),
    ]),
    ("20", "酒水", "Drinks", "wine", "佳酿好酒 尽兴时刻", [
        ("2001", "白酒", "Baijiu", [
            ("200101", "浓香型白酒", "Strong Aroma", "liquor", dict(
                goods=4, brands=["赤水河", "醉江南"],
                stems=[("52度浓香型白酒 窖藏", "窖藏白酒"), ("42度柔和型白酒 宴席", "宴席白酒")],
                attrs=("liquor_volume", None), shapes=[(3, 1), (2, 1)],
                price=(19900, 129900), sells=["纯粮固态发酵", "窖香浓郁", "宴请佳选"],
                keys=["白酒", "浓香型", "酒", "送礼"])),
            ("200102", "酱香型白酒", "Sauce Aroma", "liquor", dict(
                goods=3, brands=["赤水河"],
                stems=[("53度酱香型白酒 十年陈酿", "酱香白酒"), ("53度坤沙酱酒 珍品", "坤沙酱酒")],
                attrs=("liquor_volume", None), shapes=[(3, 1), (2, 1)],
                price=(39900, 299900), sells=["12987传统工艺", "坤沙工艺", "空杯留香"],
                keys=["白酒", "酱香型", "酱酒", "酒"])),
        ]),
        ("2002", "葡萄酒", "Wine", [
            ("200201", "红葡萄酒", "Red Wine", "wine", dict(
                goods=4, brands=["葡园", "醉江南"],
                stems=[("法国波尔多干红葡萄酒", "波尔多干红"), ("宁夏贺兰山赤霞珠", "赤霞珠干红")],
                attrs=("wine_pack", None), shapes=[(3, 1), (2, 1)],
                price=(12900, 89900), sells=["原瓶进口", "橡木桶陈酿", "果香浓郁"],
                keys=["红酒", "葡萄酒", "干红", "酒"])),
            ("200202", "起泡酒", "Sparkling", "wine", dict(
                goods=3, brands=["葡园"],
                stems=[("意大利莫斯卡托甜起泡", "莫斯卡托"), ("桃红起泡酒", "桃红起泡")],
                attrs=("wine_pack", None), shapes=[(3, 1), (2, 1)],
                price=(8900, 39900), sells=["微甜易饮", "聚会必备", "冰镇更佳"],
                keys=["起泡酒", "香槟", "葡萄酒", "酒"])),
        ]),
        ("2003", "啤酒饮料", "Beer and Drinks", [
            ("200301", "啤酒", "Beer", "beer", dict(
                goods=4, brands=["醉江南", "葡园"],
                stems=[("精酿白啤 小麦啤酒", "精酿白啤"), ("IPA精酿啤酒", "IPA精酿"), ("黑啤 世涛", "世涛黑啤")],
                attrs=("beer_pack", None), shapes=[(3, 1), (2, 1)],
                price=(4990, 19900), sells=["原浆鲜酿", "麦香浓郁", "泡沫绵密"],
                keys=["啤酒", "精酿", "酒"])),
            ("200302", "饮用水", "Water", "waterbottle", dict(
                goods=3, brands=["醉江南", "山野集"],
                stems=[("天然矿泉水 长白山", "矿泉水"), ("苏打水 无糖", "苏打水")],
                attrs=("water_pack", None), shapes=[(3, 1), (2, 1)],
                price=(2990, 6990), sells=["天然弱碱", "水源地直供", "口感清冽"],
                keys=["矿泉水", "饮用水", "苏打水", "饮料"])),
        ]),
    ]),
]

# Brands: name -> (id, English name, colour, story); flagship stores are listed below.
BRAND_LIST = [
    ("星耀", "Xingyao", "#1F4E9E", "以科技点亮每一天"), ("凌云", "Lingyun", "#C8282E", "凌云之志 智造未来"),
    ("极客派", "Geekpai", "#2E2E2E", "为极客而生"), ("觅光", "Miguang", "#F08A5D", "小物件 大不同"),
    ("声悦", "Shengyue", "#6E5A8E", "听见美好"), ("美家乐", "Meijiale", "#E0473F", "美好厨房 家家乐"),
    ("海岳", "Haiyue", "#1A6FB0", "品质家电三十年"), ("清风", "Qingfeng", "#3E9E8F", "清新生活 一触即达"),
    ("暖居", "Nuanju", "#D98B3A", "温暖每个家"), ("山野集", "Shanyeji", "#5F7F3A", "山野之味 自然之选"),
    ("良味铺", "Liangweipu", "#B0533A", "老字号 好味道"), ("禾田", "Hetian", "#C9A45C", "一粒好米 一份安心"),
    ("茶语", "Chayu", "#4F7B4B", "一杯好茶 一段时光"), ("鲜果时光", "Fresh Time", "#E8703A", "从枝头到舌尖"),
    ("素衣", "Suyi", "#8A7F74", "简素 自在"), ("城野", "Chengye", "#2F3E46", "城市与旷野"),
    ("棉麻记", "Mianmaji", "#A58E6B", "天然棉麻 舒适本真"), ("步履", "Bulv", "#5B4636", "每一步都舒适"),
    ("花间集", "Huajianji", "#C45C7A", "东方花草护肤"), ("澜颜", "Lanyan", "#3D6FA8", "水润澜颜"),
    ("玉泉", "Yuquan", "#6FA89A", "温和之美"), ("木之本", "Muzhiben", "#8B5E3C", "实木本色"),
    ("拾屋", "Shiwu", "#B7926B", "拾光小屋 温暖日常"), ("云眠", "Yunmian", "#7A8FB8", "好睡眠 从云眠开始"),
    ("贝贝熊", "Beibei Bear", "#F2A541", "宝宝的好朋友"), ("小橡树", "Little Oak", "#6B9E4F", "陪伴成长每一天"),
    ("疾风", "Jifeng", "#D33C3C", "快人一步"), ("峰行", "Fengxing", "#2E6B57", "向山而行"),
    ("跃动", "Yuedong", "#F07C2B", "跃动每一刻"), ("文渊书局", "Wenyuan Books", "#7A3E2E", "百年书香"),
    ("青鸟出版", "Bluebird Press", "#3A7CA5", "好书伴成长"), ("赤水河", "Chishuihe", "#8E2B3A", "赤水河畔 酱香传承"),
    ("醉江南", "Zuijiangnan", "#B04A5A", "江南好酒"), ("葡园", "Puyuan", "#6B2D5C", "葡萄园里的好时光"),
]

STORE_PLAN = [
    # id, name, English name, kind, brand (flagship) or top categories (speciality)
    ("2001", "Vantoria自营旗舰店", "Vantoria Official", "self", None),
    ("2002", "星耀官方旗舰店", "Xingyao Official", "brand", "星耀"),
    ("2003", "凌云官方旗舰店", "Lingyun Official", "brand", "凌云"),
    ("2004", "极客派旗舰店", "Geekpai Flagship", "brand", "极客派"),
    ("2005", "声悦音频旗舰店", "Shengyue Audio", "brand", "声悦"),
    ("2006", "美家乐电器旗舰店", "Meijiale Appliances", "brand", "美家乐"),
    ("2007", "海岳官方旗舰店", "Haiyue Official", "brand", "海岳"),
    ("2008", "清风生活旗舰店", "Qingfeng Living", "brand", "清风"),
    ("2009", "山野集食品旗舰店", "Shanyeji Foods", "brand", "山野集"),
    ("2010", "良味铺旗舰店", "Liangweipu Flagship", "brand", "良味铺"),
    ("2011", "茶语官方旗舰店", "Chayu Official", "brand", "茶语"),
    ("2012", "素衣女装旗舰店", "Suyi Women", "brand", "素衣"),
    ("2013", "城野官方旗舰店", "Chengye Official", "brand", "城野"),
    ("2014", "步履鞋业旗舰店", "Bulv Shoes", "brand", "步履"),
    ("2015", "花间集美妆旗舰店", "Huajianji Beauty", "brand", "花间集"),
    ("2016", "澜颜官方旗舰店", "Lanyan Official", "brand", "澜颜"),
    ("2017", "木之本家具旗舰店", "Muzhiben Furniture", "brand", "木之本"),
    ("2018", "云眠家纺旗舰店", "Yunmian Bedding", "brand", "云眠"),
    ("2019", "贝贝熊母婴旗舰店", "Beibei Bear Baby", "brand", "贝贝熊"),
    ("2020", "疾风运动旗舰店", "Jifeng Sports", "brand", "疾风"),
    ("2021", "峰行户外旗舰店", "Fengxing Outdoor", "brand", "峰行"),
    ("2022", "赤水河酒业旗舰店", "Chishuihe Liquor", "brand", "赤水河"),
    ("2023", "悦读图书专营店", "Yuedu Books", "special", ["19"]),
    ("2024", "全球好酒进口馆", "World Wine House", "special", ["20"]),
    ("2025", "数码港专营店", "Digital Harbour", "special", ["11", "12"]),
    ("2026", "鲜食优选专营店", "Fresh Picks", "special", ["13"]),
    ("2027", "潮流服饰专营店", "Trend Wear", "special", ["14", "18"]),
    ("2028", "美家生活专营店", "Home Living", "special", ["15", "16", "17"]),
]

CITIES = [("440300", "广东深圳"), ("330100", "浙江杭州"), ("310000", "上海"), ("440100", "广东广州"),
          ("320500", "江苏苏州"), ("350200", "福建厦门"), ("510100", "四川成都"), ("370200", "山东青岛"),
          ("110000", "北京"), ("420100", "湖北武汉")]
PLACES_BY_TOP = {
    "13": [("230184", "黑龙江五常"), ("530100", "云南昆明"), ("350500", "福建安溪"), ("330100", "浙江杭州"),
           ("150100", "内蒙古呼和浩特"), ("370600", "山东烟台")],
    "20": [("520300", "贵州遵义"), ("250001", "法国波尔多"), ("640100", "宁夏银川"), ("390001", "意大利皮埃蒙特"),
           ("220600", "吉林白山")],
}

COMPARE_PLATFORMS = [
    ("1", "京选商城", "jingxuan", "#C8282E"), ("2", "天喵优品", "tianmiao", "#FF5000"),
    ("3", "苏易购", "suyigou", "#F2A541"), ("4", "拼划算", "pinhuasuan", "#E02E24"),
]

DELIVERY = [("顺捷速运", 1500), ("中联快递", 1000), ("邮政标准快递", 800), ("安达物流", 2000), ("门店自提", 0)]


TOP_COLOURS = {"11": "#1F4E9E", "12": "#3E9E8F", "13": "#E7773C", "14": "#C45C7A", "15": "#D33C6A",
               "16": "#B7926B", "17": "#F2A541", "18": "#2E8B57", "19": "#7A3E2E", "20": "#8E2B3A"}


def build_categories():
    tops = []
    for tid, tname, ten, tshape, slogan, seconds in TREE:
        colour = TOP_COLOURS[tid]
        top = {"categoryId": tid, "categoryName": tname, "categoryEnName": ten,
               "categoryPicUrl": picture_url("cb", tid), "brief": slogan, "shape": tshape, "color": colour,
               "children": []}
        for sid, sname, sen, leaves in seconds:
            second = {"categoryId": sid, "categoryName": sname, "categoryEnName": sen,
                      "categoryPicUrl": picture_url("c", sid, ".png"), "brief": "", "shape": leaves[0][3],
                      "color": colour, "children": []}
            for lid, lname, len_, lshape, plan in leaves:
                leaf = {"categoryId": lid, "categoryName": lname, "categoryEnName": len_,
                        "categoryPicUrl": picture_url("c", lid, ".png"), "brief": "", "shape": lshape,
                        "color": colour, "children": []}
                second["children"].append(leaf)
                LEAVES[lid] = dict(plan, id=lid, name=lname, en=len_, shape=lshape, top=tid, topName=tname,
                                   second=sid, secondName=sname)
            top["children"].append(second)
        tops.append(top)
    return tops


def build_brands():
    brands = []
    for i, (name, en, colour, story) in enumerate(BRAND_LIST):
        bid = str(3001 + i)
        brands.append({"brandId": bid, "brandName": name, "brandEnName": en,
                       "logoUrl": picture_url("b", bid, ".png"), "story": story, "color": colour,
                       "url": 'expandedRequest={"brandId":["%s"]}' % bid})
    return brands


def build_stores(brands):
    by_name = {b["brandName"]: b for b in brands}
    stores = []
    for sid, name, en, kind, what in STORE_PLAN:
        n = int(sid) - 2000
        brand = by_name.get(what) if kind == "brand" else None
        colour = brand["color"] if brand else ["#A02E2A", "#3A7CA5", "#8E2B3A", "#2E6B57", "#B7926B", "#6E5A8E",
                                               "#D98B3A"][n % 7]
        options = []
        picks = R.shuffled(range(4))[:R.between(2, 3)]
        for k, idx in enumerate(sorted(picks)):
            dname, fee = DELIVERY[idx]
            options.append({"id": "%s%02d" % (sid, k + 1), "deliveryName": dname, "isMajor": "1" if k == 0 else "0",
                            "isAvailable": "1", "deliveryFee": yuan(fee)})
        if n % 5 == 0:
            options.append({"id": "%s%02d" % (sid, len(options) + 1), "deliveryName": DELIVERY[4][0],
                            "isMajor": "0", "isAvailable": "0", "deliveryFee": yuan(0)})
        free = [0, 4900, 9900, 9900, 19900][n % 5]
        if kind == "self":
            slogan = "官方自营 正品保障 极速发货"
            keyword = "自营 官方 正品"
        elif brand:
            slogan = "%s官方授权 · %s" % (brand["brandName"], brand["story"])
            keyword = "%s 官方 旗舰店" % brand["brandName"]
        else:
            slogan = "精选好物 专营好店"
            keyword = "专营店 精选"
        city = CITIES[n % len(CITIES)]
        stores.append({
            "storeId": sid, "storeName": name, "storeEnName": en,
            "storePhone": "400-8%02d-%04d" % (n, 1000 + n * 37 % 9000),
            "description": slogan, "keyword": keyword, "owner_name": "%s运营团队" % name.replace("旗舰店", ""),
            "img": picture_url("sb", sid), "thumb": picture_url("s", sid, ".png"),
            "brandId": brand["brandId"] if brand else "", "categoryIds": what if kind == "special" else [],
            "color": colour, "city": city[1], "score": rating(),
            "freeDeliveryAmount": yuan(free), "deliveryOptions": options,
        })
    return stores


def matrix(plan, shape):
    a1 = ATTR[plan["attrs"][0]]
    a2 = ATTR[plan["attrs"][1]] if plan["attrs"][1] else None
    n1, n2 = shape
    n1 = min(n1, len(a1[1]))
    if a2 is None:
        n2 = 1
    else:
        n2 = min(n2, len(a2[1]))
    start1 = R.below(len(a1[1]) - n1 + 1) if n1 < len(a1[1]) and not a1[2] else 0
    values1 = list(range(start1, start1 + n1))
    values2 = list(range(0, n2)) if a2 else [None]
    return a1, a2, values1, values2


def quantity_tiers(price):
    if price < 2000:
        return []
    first = max(100, (price * 3 // 100) // 100 * 100)
    second = max(first + 100, (price * 8 // 100) // 100 * 100)
    return [{"quantity": "2", "spareAmount": yuan(first)}, {"quantity": "5", "spareAmount": yuan(second)}]


def describe(name, sells, spec_rows):
    rows = "".join("<tr><td>%s</td><td>%s</td></tr>" % r for r in spec_rows)
    points = "".join("<li>%s</li>" % s for s in sells)
    return ("<h3>%s</h3><ul>%s</ul><table>%s</table>"
            "<p>正品保障，支持七天无理由退换（特殊商品除外）。</p>" % (name, points, rows))


def build_goods(brands, stores, categories):
    brand_by_name = {b["brandName"]: b for b in brands}
    flagship = {s["brandId"]: s for s in stores if s["brandId"]}
    special = {}
    for s in stores:
        for top in s["categoryIds"]:
            special[top] = s
    self_store = stores[0]
    goods = []
    pid = 100001
    day = 0
    seen = set()
    video_left = {"110101": 1, "110201": 1, "140101": 1}
    for lid, plan in LEAVES.items():
        combos = [(b, s) for s in plan["stems"] for b in plan["brands"]]
        combos = R.shuffled(combos)
        for n in range(plan["goods"]):
            brand_name, (stem, short) = combos[n % len(combos)]
            name = "%s%s%s" % (brand_name, " " if stem[0].isascii() else "", stem)
            if name in seen:
                name = "%s %s" % (name, ["新款", "升级版", "礼盒版", "家庭装"][n % 4])
            seen.add(name)
            brand = brand_by_name[brand_name]
            # The catalogue's benchmark product: a 20 x 20 matrix of phone cases.
            if lid == "110102" and n == 0:
                shape = (20, 20)
            else:
                shape = R.pick(plan["shapes"])
            a1, a2, values1, values2 = matrix(plan, shape)
            base = shop_price(R.between(plan["price"][0], plan["price"][1]))
            market_factor = R.between(115, 160)
            coupon_rate = R.pick([0, 2, 3, 5, 5, 8, 10])
            product_id = str(pid)
            pid += 1
            if R.chance(28) or lid in ("110102",):
                store = self_store
            elif brand["brandId"] in flagship:
                store = flagship[brand["brandId"]]
            else:
                store = special.get(plan["top"], self_store)
            # Pictures: one per first value (its colour when it is one), plus a detail shot.
            own = R.pick(list(COLOURS.values()))
            pictures = []
            for k, v in enumerate(values1):
                label = a1[1][v]
                colour = COLOURS.get(label) or dict(PATTERNS).get(label) or own
                pictures.append({"id": "%s-%d" % (product_id, k + 1), "label": label, "color": colour})
            detail_picture = {"id": "%s-%d" % (product_id, len(values1) + 1), "label": "", "color": own}
            pictures.append(detail_picture)
            skus = []
            major_at = R.below(len(values1) * len(values2))
            out_of_stock_product = lid == "130401" and n == 1
            for i1, v1 in enumerate(values1):
                for i2, v2 in enumerate(values2):
                    index = i1 * len(values2) + i2
                    price = base
                    if a1[2]:
                        price += a1[2][v1]
                    if a2 and a2[2]:
                        price += a2[2][v2]
                    market = (price * market_factor // 100) // 100 * 100
                    points = price * coupon_rate // 100 // 100
                    stock = 0 if out_of_stock_product or R.chance(9) else R.between(1, 500)
                    sku_pictures = [image("p", pictures[i1]["id"], 0)]
                    if i1 == 0 and i2 == 0:
                        sku_pictures.append(image("p", detail_picture["id"], 1))
                    skus.append({
                        "productSKUId": "%s%03d" % (product_id, index + 1),
                        "attributeValue1": a1[1][v1], "attributeValue2": a2[1][v2] if a2 else "",
                        "productSKUImagArray": sku_pictures, "isMajor": "1" if index == major_at else "0",
                        "currencyCode": "CNY", "marketPrice": yuan(market), "price": yuan(price),
                        "points": str(points), "returnAmount": yuan(0), "stock": str(stock),
                    })
            major = skus[major_at]
            sale = R.between(0, 100) ** 2 * R.between(1, 5)
            comments = sale * R.between(8, 35) // 100
            views = sale * R.between(3, 12) + R.between(50, 3000)
            collect = views * R.between(2, 9) // 100
            day += 1
            listing = "2026-%02d-%02d %02d:%02d:00" % (6 + (day * 7 // 200) % 7, 1 + day * 13 % 28,
                                                      8 + day % 12, (day * 17) % 60)
            place = R.pick(PLACES_BY_TOP.get(plan["top"], CITIES))
            spec_rows = [("品牌", brand_name), ("产地", place[1]), ("分类", plan["name"])]
            spec_rows.append((a1[0], "、".join(a1[1][v] for v in values1[:6])))
            if a2:
                spec_rows.append((a2[0], "、".join(a2[1][v] for v in values2[:6])))
            sells = R.shuffled(plan["sells"])[:3]
            record = {
                "productId": product_id, "productCode": "VT%s" % product_id, "businessType": "01",
                "productName": name, "productEnName": "%s %s" % (brand["brandEnName"], plan["en"]),
                "advertMessage": " | ".join(sells), "shortName": short,
                "attributeName1": a1[0], "attributeName2": a2[0] if a2 else "",
                "storeId": store["storeId"], "storeName": store["storeName"], "storeEnName": store["storeEnName"],
                "storePhone": store["storePhone"], "brandId": brand["brandId"], "brandName": brand_name,
                "categoryId": lid, "categoryName": plan["name"], "categoryEnName": plan["en"],
                "builtPlaceId": place[0], "builtPlaceName": place[1], "builtPlaceEnName": "",
                "productDescription": describe(name, sells, spec_rows),
                "score": rating(),
                "commentCount": str(comments), "saleCount": str(sale), "viewCount": str(views),
                "praiseCount": str(collect // 2 + R.between(0, 40)), "collectCount": str(collect),
                "favorCount": str(collect), "isSupportExpensive": "1" if R.chance(40) else "0",
                "productVideoUrl": "", "productVideoUrlThumbnail": "",
                "price": major["price"], "marketPrice": major["marketPrice"], "points": major["points"],
                "listingTime": listing, "keywords": [], "pictures": pictures,
                "productImage": image("p", pictures[0]["id"]), "productPicUrl": "",
                "productSKUArray": skus, "quantityDiscount": quantity_tiers(base) if R.chance(30) else [],
                "productSKUWebPriceArray": [],
            }
            record["productPicUrl"] = record["productImage"]["imageUrl"] + record["productImage"]["imageFileType"]
            if video_left.get(lid):
                video_left[lid] -= 1
                record["productVideoUrl"] = "%s/media/v/%s.mjpeg" % (SB, product_id)
                record["productVideoUrlThumbnail"] = picture_url("v", product_id)
            words = [short, plan["name"], plan["secondName"], plan["topName"], brand_name] + plan["keys"]
            record["keywords"] = sorted(set(words), key=words.index)
            if R.chance(50):
                offers = []
                for ptype, pname, host, _ in R.shuffled(COMPARE_PLATFORMS)[:R.between(2, 4)]:
                    up = int(major["price"].replace(".", "")) * R.between(100, 125) // 100
                    offers.append({"title": "%s %s" % (name, pname), "type": ptype, "typeName": pname,
                                   "compareUrl": "https://item.%s.invalid/%s.html" % (host, product_id),
                                   "price": yuan(shop_price(up) if up > 1000 else up),
                                   "imageUrl": picture_url("q", ptype, ".png")})
                record["productSKUWebPriceArray"] = sorted(offers, key=lambda o: o["type"])
            goods.append(record)
    return goods


def home_item(kind, name, url, picture, price="", points="", advert="", video="", business="01"):
    return {"name": name, "type": kind, "url": url, "pictureUrl": picture, "price": price, "points": points,
            "startTime": "2026-12-01 00:00:00", "endTime": "2027-01-31 23:59:59", "businessType": business,
            "advertMessage": advert, "vidoUrl": video, "vidoThumbnailUrl": "", "expensived": ""}


def goods_item(g, size=300):
    return home_item("01", g["productName"], "productId=%s" % g["productId"],
                     picture_url("p", g["pictures"][0]["id"], ".jpg", size), g["price"], g["points"],
                     g["advertMessage"], g["productVideoUrl"])


BANNERS = [
    ("h01", "年末狂欢 全场满299减50", "好物低至五折，现金券加倍返", "03", "keyword=年货", "#C8282E", "bag"),
    ("h02", "数码焕新季", "旗舰手机 12期免息", "11", "channelCode=digital", "#1F4E9E", "phone"),
    ("h03", "限时秒杀 整点开抢", "每天10点、14点、20点准时开抢", "12", "channelCode=seckill", "#E7773C", "watch"),
    ("h04", "冬季暖心好物", "羽绒服 暖风机 一站购齐", "03", "keyword=羽绒服", "#3E6B4F", "coat"),
    ("h05", "会员专享 现金券翻倍", "升级正式会员 尊享更多优惠", "07", SB + "/m/member/benefits.html", "#6E5A8E",
     "pack"),
]
TEXT_ADS = [
    ("新用户专享：首单立减20元", "07", SB + "/m/activity/newcomer.html"),
    ("现金券抵扣升级，最高可抵50%", "07", SB + "/m/activity/coupon.html"),
    ("年货节开启，坚果礼盒第二件半价", "02", "activityCode=NY2027"),
    ("贵就赔：买贵了差价双倍赔", "07", SB + "/m/activity/guijiupei.html"),
]
HOT_KEYWORDS = ["蓝牙耳机", "羽绒服", "坚果", "手机", "口红", "四件套", "跑鞋", "茶叶", "红酒", "纸尿裤",
                "空气炸锅", "绘本"]


def build_home(goods, brands, stores, categories):
    by_top = {}
    for g in goods:
        by_top.setdefault(LEAVES[g["categoryId"]]["top"], []).append(g)
    ranked = sorted(goods, key=lambda g: (-int(g["saleCount"]), g["productId"]))
    newest = sorted(goods, key=lambda g: (g["listingTime"], g["productId"]), reverse=True)
    stamp = "1796083200000"  # 2026-12-01 00:00 Asia/Shanghai, milliseconds
    boards = []

    def board(code, title, items):
        boards.append({"boardCode": code, "title": title, "programShowNum": str(min(len(items), 10)),
                       "programTotalNum": str(len(items)), "lastUpdateTime": stamp, "programPOList": items})

    board("01", "焦点图", [home_item(kind, title, url, picture_url("h", hid), advert=sub)
                           for hid, title, sub, kind, url, _, _ in BANNERS])
    board("02", "为你推荐", [goods_item(g) for g in ranked[40:52]])
    preferential = [goods_item(g) for g in sorted(goods, key=lambda g: int(g["price"].replace(".", "")) * 100
                                                   // max(1, int(g["marketPrice"].replace(".", ""))))[:8]]
    # The home shows the first three as pictures only, one large and two stacked: banners of their own.
    for i, item in enumerate(preferential[:3]):
        item["pictureUrl"] = picture_url("tl" if i == 0 else "tw", item["url"].split("=")[1])
    board("03", "特惠专区", preferential)
    board("04", "旗舰店", [home_item("03", s["storeName"], "expandedRequest={\"storeId\":\"%s\"}" % s["storeId"],
                                     s["img"], advert=s["description"]) for s in stores])
    board("05", "每周新品", [goods_item(g) for g in newest[:12]])
    board("06", "本周热卖", [goods_item(g) for g in ranked[:12]])
    board("07", "分类精选", [home_item("04", c["categoryName"], "categoryId=%s" % c["categoryId"],
                                       picture_url("c", c["categoryId"], ".png")) for c in categories])
    board("08", "猜你喜欢", [goods_item(g) for g in R.shuffled(goods)[:72]])
    board("09", "品牌特卖", [goods_item(g) for g in ranked[12:76]])
    board("10", "商城快报", [home_item(kind, text, url, "", advert=text) for text, kind, url in TEXT_ADS])
    board("11", "潮流前线", [goods_item(g) for g in by_top["14"][:8]])
    board("12", "时尚好物", [goods_item(g) for g in by_top["15"][:6]])
    board("13", "品质生活", [goods_item(g) for g in (by_top["16"][:3] + by_top["13"][:3])])
    board("14", "品牌街", [home_item("03", b["brandName"], b["url"], b["logoUrl"], advert=b["story"])
                           for b in brands[:12]])
    board("15", "品牌活动", [home_item("03", "%s品牌日" % b["brandName"], b["url"], picture_url("ad", b["brandId"]),
                                       advert=b["story"]) for b in (brands[0], brands[18])])

    seckill_goods = [g for g in ranked if any(int(s["stock"]) > 0 for s in g["productSKUArray"])]
    activities = []
    first = 0

    def seckill_item(g, n, rand):
        cents = int(g["price"].replace(".", ""))
        total = rand.between(20, 200)
        left = 0 if rand.chance(12) else rand.between(1, total)
        return {"productCode": g["productId"], "productName": g["productName"],
                "marketPrice": g["price"], "seckillPrice": yuan(shop_price(cents * rand.between(50, 80) // 100, rand)),
                "point": g["points"], "totalStock": str(total), "stock": str(left if n == 0 else total),
                "productPicUrl": picture_url("p", g["pictures"][0]["id"], ".jpg", 300),
                "totalRemindNum": str(rand.between(10, 5000)), "isShowSeckillIcon": "1" if rand.chance(60) else "0"}

    # The slots begin at the hours the home's banner promises (10, 14 and 20 o'clock, Beijing time):
    # the 20 o'clock one runs through the night, so one is running whenever the others are coming.
    for n, (name, begin, length, count) in enumerate([("正在疯抢", 20, 840, 45), ("即将开抢", 10, 240, 14),
                                                      ("午后场", 14, 360, 12)]):
        chosen = seckill_goods[first:first + count]
        first += count
        items = [seckill_item(g, n, R) for g in chosen]
        activities.append({"activityId": "SK%02d" % (n + 1), "activityName": name,
                           "description": "%s：精选好物限时直降，数量有限，抢完即止" % name,
                           "beginHour": begin, "durationMinutes": length, "goods": items})

    # The coming slot pages too (three pages of reminders). Its further goods come after every
    # slot's own and draw on a generator of their own, so nothing generated after them moves.
    more = Rand(20261214)
    activities[1]["goods"] += [seckill_item(g, 1, more) for g in seckill_goods[first:first + 31]]

    channels = []
    brand_by_id = {b["brandId"]: b for b in brands}
    channel_names = {"digital": "数码频道", "food": "食品频道", "beauty": "美妆频道"}
    channel_ads = []
    for code, top, other, activity in (("digital", "11", "food", "DG2027"), ("food", "13", "beauty", "NY2027"),
                                       ("beauty", "15", "digital", "MZ2027")):
        cat = next(c for c in categories if c["categoryId"] == top)
        pool = sorted(by_top[top], key=lambda g: (-int(g["saleCount"]), g["productId"]))
        fresh = sorted(by_top[top], key=lambda g: (g["listingTime"], g["productId"]), reverse=True)
        brand_ids = []
        for g in pool:
            if g["brandId"] not in brand_ids:
                brand_ids.append(g["brandId"])
        for b in brands:
            if len(brand_ids) >= 8:
                break
            if b["brandId"] not in brand_ids:
                brand_ids.append(b["brandId"])

        def banner(board_code, kind, name, image_url, url, banner_code=""):
            return {"bannerName": name, "bannerCode": banner_code, "boardCode": board_code, "bannerType": kind,
                    "businessType": "01", "code": "", "searchKey": "", "image": image_url, "url": url,
                    "vtrPrice": "", "tb": ""}

        def product_banner(board_code, g, size=800):
            return banner(board_code, "01", g["productName"], picture_url("p", g["pictures"][0]["id"], ".jpg", size),
                          "productId=%s" % g["productId"])
        specials = [
            ("%s-s1" % code, "%s会员日" % cat["categoryName"], "现金券翻倍 好物直降", cat["color"], cat["shape"], "07",
             SB + "/m/activity/coupon.html", ""),
            ("%s-s2" % code, "幸运翻牌", "每日三次 赢现金券", "#C8282E", "pack", "10", "", ""),
            ("%s-s3" % code, channel_names[other], "更多好物 一站逛遍", "#6E5A8E", "bag", "11", "", other),
            ("%s-s4" % code, "%s热搜" % cat["categoryName"], "大家都在搜", "#3E6B4F", cat["shape"], "06",
             "keyword=%s" % cat["children"][0]["categoryName"], ""),
        ]
        for sid, title, sub, colour, shape, _, _, _ in specials:
            channel_ads.append({"id": sid, "title": title, "subtitle": sub, "color": colour, "shape": shape})
        themes = [banner("5", "04", c["categoryName"], picture_url("c", c["categoryId"], ".png"),
                         "categoryId=%s" % c["categoryId"]) for c in cat["children"]]
        themes.append(banner("5", "05", "%s精选" % cat["categoryName"], picture_url("cb", top),
                             "categoryId=%s&orderBy=10&order=0" % top))
        themes.append(banner("5", "08", "年末好价", picture_url("cb", top), "activityCode=%s" % activity))
        board_list = [
            {"channelBoardName": "%s焦点" % cat["categoryName"], "channelBoardCode": "01", "size": "4",
             "totalChannelBanner": "4", "channelBannerList": [product_banner("01", g) for g in pool[:4]]},
            {"channelBoardName": "热销排行", "channelBoardCode": "02", "size": "1", "totalChannelBanner": "1",
             "channelBannerList": [banner("02", "03", "热销排行", picture_url("p", pool[0]["pictures"][0]["id"], ".jpg",
                                                                          300), "categoryId=%s" % top)]},
            {"channelBoardName": "新品推荐", "channelBoardCode": "03", "size": "1", "totalChannelBanner": "1",
             "channelBannerList": [banner("03", "03", "新品推荐", picture_url("p", fresh[0]["pictures"][0]["id"], ".jpg",
                                                                          300),
                                          "categoryId=%s&orderBy=12&order=0" % top)]},
            {"channelBoardName": "限时特惠", "channelBoardCode": "04", "size": "1", "totalChannelBanner": "1",
             "channelBannerList": [banner("04", "02", "限时特惠", picture_url("p", pool[1]["pictures"][0]["id"], ".jpg",
                                                                          300), "activityCode=%s" % activity)]},
            {"channelBoardName": "主题馆", "channelBoardCode": "05", "size": str(len(themes[:5])),
             "totalChannelBanner": str(len(themes[:5])), "channelBannerList": themes[:5]},
            {"channelBoardName": "专题活动", "channelBoardCode": "06", "size": "4", "totalChannelBanner": "4",
             "channelBannerList": [banner("06", kind, title, picture_url("ad", sid), url, bcode)
                                   for sid, title, _, _, _, kind, url, bcode in specials]},
            {"channelBoardName": "品牌馆", "channelBoardCode": "07", "size": "8", "totalChannelBanner": "8",
             "channelBannerList": [banner("07", "03", brand_by_id[b]["brandName"], brand_by_id[b]["logoUrl"],
                                          brand_by_id[b]["url"]) for b in brand_ids[:8]]},
        ]
        tabs = [{"categoryCode": top, "categoryName": "全部", "sortNumber": "0"}]
        tabs += [{"categoryCode": c["categoryId"], "categoryName": c["categoryName"], "sortNumber": str(i + 1)}
                 for i, c in enumerate(cat["children"])]
        channels.append({"channelCode": code, "channelTitle": channel_names[code], "categoryId": top,
                         "channelBoardList": board_list, "categoryList": tabs})

    # Activities: goods at an activity price, ten a page in the app.
    activities_list = []
    for code, name, tops, count in (("NY2027", "年货节", ("13", "20"), 24), ("DG2027", "数码狂欢", ("11",), 24),
                                    ("MZ2027", "美妆节", ("15",), 24)):
        chosen = [g for g in ranked if LEAVES[g["categoryId"]]["top"] in tops][:count]
        entries = []
        for g in chosen:
            market = int(g["marketPrice"].replace(".", ""))
            price = shop_price(int(g["price"].replace(".", "")) * R.between(70, 90) // 100)
            tenths = max(1, min(99, (price * 1000 // max(1, market) + 5) // 10))
            entries.append({"productId": g["productId"], "price": yuan(price), "marketPrice": g["marketPrice"],
                            "discount": "%d.%d" % (tenths // 10, tenths % 10)})
        activities_list.append({"activityCode": code, "activityName": name, "goods": entries})

    # Template activities: an activity shown as its categories (one level of children), not goods.
    by_id = {c["categoryId"]: c for c in categories}

    def template_category(c, children):
        return {"id": c["categoryId"], "category_name": c["categoryName"],
                "img": picture_url("ci", c["categoryId"], ".png"), "child": children}

    templates = []
    for code, name, tops in (("JJ2027", "家居焕新季", ("16", "12")),):
        entries = []
        for top in tops:
            for c in by_id[top]["children"]:
                entries.append(template_category(c, [template_category(g, []) for g in c["children"]]))
        templates.append({"activityCode": code, "activityName": name, "categories": entries})

    promises = [
        {"key": "guarantee", "title": "正品保障", "color": "#A02E2A", "picture": picture_url("sv", "guarantee", ".png"),
         "lines": ["商城所售商品均由品牌方或授权渠道供货", "每件商品均可追溯来源", "假货一经查实，全额退款"]},
        {"key": "fake", "title": "假1赔13", "color": "#C8282E", "picture": picture_url("sv", "fake", ".png"),
         "lines": ["购买到假冒商品", "经鉴定属实后", "按商品实付金额的13倍赔付"]},
        {"key": "lightning", "title": "闪电退", "color": "#E7773C", "picture": picture_url("sv", "lightning", ".png"),
         "lines": ["签收后7天内申请退货", "寄回快递单号提交后", "退款最快2小时到账"]},
        {"key": "guijiupei", "title": "贵就赔", "color": "#8E2B3A", "picture": picture_url("sv", "guijiupei", ".png"),
         "lines": ["下单后15天内发现同款更便宜", "提交其他平台商品链接", "审核通过后差价双倍返还现金券"]},
    ]
    platforms = [{"type": t, "typeName": n, "imageUrl": picture_url("q", t, ".png"), "color": c}
                 for t, n, _, c in COMPARE_PLATFORMS]
    home_banners = [{"id": hid, "title": title, "subtitle": sub, "color": colour, "shape": shape}
                    for hid, title, sub, _, _, colour, shape in BANNERS]
    activity_ads = [{"id": b["brandId"], "title": "%s品牌日" % b["brandName"], "subtitle": b["story"],
                     "color": b["color"], "shape": shape} for b, shape in ((brands[0], "phone"), (brands[18], "lipstick"))]
    activity_ads += channel_ads
    return {"boards": boards, "hotKeywords": HOT_KEYWORDS, "seckillActivities": activities, "channels": channels,
            "activities": activities_list, "templateActivities": templates, "servicePromises": promises, "comparePlatforms": platforms, "banners": home_banners,
            "adPictures": activity_ads}


# The fixture members' carts (sandbox/data/members.json), by pieces: the same counts as their
# "cartQuantity" there. Each entry: (member, [(pieces, wants a quantity discount), ...]), one line
# per store.
CART_PLAN = [
    ("100861", [(2, True), (1, False)]),
    ("100863", [(1, False)]),
    ("200501", [(3, True), (2, False), (1, False), (2, False), (1, False), (3, True)]),
]


def build_carts(goods):
    """Walks the goods in order and takes, for each planned line, the first goods of a store not
    yet in that cart whose major SKU has the stock (and a quantity discount from that quantity
    on, when the plan asks for one)."""
    carts = {}
    taken = set()
    for member, plan in CART_PLAN:
        stores, lines = set(), []
        for pieces, discounted in plan:
            for g in goods:
                sku = next((k for k in g["productSKUArray"] if k["isMajor"] == "1"), g["productSKUArray"][0])
                if g["storeId"] in stores or sku["productSKUId"] in taken or int(sku["stock"]) < pieces:
                    continue
                tiers = [int(t["quantity"]) for t in g["quantityDiscount"]]
                if discounted and not any(q <= pieces for q in tiers):
                    continue
                stores.add(g["storeId"])
                taken.add(sku["productSKUId"])
                lines.append({"productSKUId": sku["productSKUId"], "quantity": str(pieces)})
                break
        carts[member] = lines
    return carts


def dump(value):
    return json.dumps(value, ensure_ascii=False, indent=1) + "\n"


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def dump_goods(goods):
    """One key a line and one SKU a line: readable in a diff, a third of the indented size."""
    out = []
    for g in goods:
        lines = []
        for key, value in g.items():
            if key == "productSKUArray":
                skus = ",\n".join("   " + compact(s) for s in value)
                lines.append('  "%s": [\n%s\n  ]' % (key, skus))
            else:
                lines.append('  "%s": %s' % (key, compact(value)))
        out.append(" {\n" + ",\n".join(lines) + "\n }")
    return "[\n" + ",\n".join(out) + "\n]\n"


def generate():
    categories = build_categories()
    brands = build_brands()
    stores = build_stores(brands)
    goods = build_goods(brands, stores, categories)
    home = build_home(goods, brands, stores, categories)
    return {"categories.json": dump(categories), "brands.json": dump(brands), "stores.json": dump(stores),
            "goods.json": dump_goods(goods), "home.json": dump(home), "carts.json": dump(build_carts(goods))}


def main():
    files = generate()
    if "--check" in sys.argv[1:]:
        stale = []
        for name, text in files.items():
            path = os.path.join(HERE, name)
            if not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
                stale.append(name)
        if stale:
            print("out of date: " + ", ".join(stale))
            return 1
        return 0
    for name, text in files.items():
        with open(os.path.join(HERE, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
