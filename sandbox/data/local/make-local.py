#!/usr/bin/env python3
"""Writes the local-services fixtures of the sandbox: merchants of two cities with categories,
areas, opening hours, pictures and comments; billiards halls with tables, table codes and drinks;
sights with their tickets. Deterministic: run it again and the files come out the same."""
import json
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
rnd = random.Random(20261215)

CATEGORIES = [
    (1, "美食", [(11, "火锅"), (12, "粤菜"), (13, "川湘菜"), (14, "西餐"), (15, "甜品饮品")]),
    (2, "休闲娱乐", [(21, "台球"), (22, "KTV"), (23, "足疗按摩"), (24, "电影院")]),
    (3, "丽人", [(31, "美发"), (32, "美甲"), (33, "美容SPA")]),
    (4, "生活服务", [(41, "洗衣"), (42, "摄影写真"), (43, "宠物")]),
]

CITIES = [
    (440300, "深圳", 22.543, 114.058, [
        (440304, "福田区", [(44030401, "车公庙"), (44030402, "华强北"), (44030403, "购物公园")]),
        (440305, "南山区", [(44030501, "科技园"), (44030502, "海岸城"), (44030503, "蛇口")]),
        (440303, "罗湖区", [(44030301, "东门"), (44030302, "国贸")]),
    ]),
    (440100, "广州", 23.129, 113.264, [
        (440106, "天河区", [(44010601, "体育中心"), (44010602, "珠江新城")]),
        (440104, "越秀区", [(44010401, "北京路"), (44010402, "农讲所")]),
        (440105, "海珠区", [(44010501, "江南西"), (44010502, "客村")]),
    ]),
]
OTHER_CITIES = [(110100, "北京"), (310100, "上海"), (330100, "杭州"), (510100, "成都"), (420100, "武汉"),
                (120100, "天津"), (500100, "重庆"), (320100, "南京"), (320500, "苏州"), (610100, "西安"),
                (430100, "长沙"), (350200, "厦门"), (370200, "青岛"), (210200, "大连"), (410100, "郑州"),
                (530100, "昆明"), (370100, "济南"), (340100, "合肥"), (350100, "福州"), (450100, "南宁"),
                (230100, "哈尔滨"), (210100, "沈阳"), (440400, "珠海"), (441900, "东莞"), (440600, "佛山")]

NAMES = {
    11: ["蜀香老火锅", "潮汕牛肉火锅", "鼎鼎香火锅", "大龙燚火锅", "小龙坎火锅", "八合里海记"], 12: ["陶陶居酒家", "点都德茶楼", "炳胜品味", "广州酒家", "利苑酒家"],
    13: ["湘遇小厨", "辣府川菜馆", "费大厨辣椒炒肉", "太二酸菜鱼", "望湘园"], 14: ["蓝蛙西餐厅", "王品牛排", "豪享来牛排"],
    15: ["喜茶", "满记甜品", "奈雪的茶", "许留山", "鲜芋仙"], 21: ["星牌台球会所", "乔氏台球俱乐部"], 22: ["纯K", "星聚会KTV"],
    23: ["华夏良子足疗", "富侨足浴", "康骏会馆"], 24: ["百老汇影城"], 31: ["永琪美发", "丝域养发", "文峰美发"], 32: ["小芳美甲"],
    33: ["思妍丽美容"], 41: ["福奈特洗衣"], 42: ["海马体照相馆", "天真蓝摄影"], 43: ["宠爱国际动物医院"],
}
STRATEGIES = ["会员消费满100元可用30现金券", "会员九折，现金券抵扣不超过50%", "会员专享8.8折", "到店消费满200元送50现金券"]
HOURS = [["10:00-14:00", "17:00-22:00"], ["09:00-21:00"], ["11:00-14:30", "17:30-21:30", "22:00-02:00"], ["10:00-23:00"]]
STREETS = ["深南大道", "滨河路", "建设路", "人民路", "中山路", "解放路", "花园路", "文化路"]
SURNAMES = ["王", "李", "张", "刘", "陈", "杨", "黄", "赵", "周", "吴"]
COMMENTS = ["味道不错，服务也很热情，下次还会再来。", "环境干净，价格实惠，用现金券抵扣很划算。", "排队有点久，不过值得。",
            "老板人很好，推荐！", "性价比高，适合朋友聚会。", "整体一般，停车不太方便。"]


def merchants():
    out, comments = [], []
    mid, cid = 1000, 50000
    for city_id, city, lat0, lon0, districts in CITIES:
        n = 0
        for parent, _, subs in CATEGORIES:
            for sub, sub_name in subs:
                for name in NAMES[sub]:
                    district = districts[n % len(districts)]
                    area = district[2][n % len(district[2])]
                    n += 1
                    mid += 1
                    lat = round(lat0 + rnd.uniform(-0.05, 0.05), 6)
                    lon = round(lon0 + rnd.uniform(-0.06, 0.06), 6)
                    photos = [{"PhId": f"{mid}{k}", "Url": f"{{merchant}}/img/m{mid}_{k}.jpg", "Action": ""} for k in range(1, 4)]
                    m = {
                        "MerId": str(mid), "MerchantsName": f"{name}({district[1][:2]}{area[1]}店)", "City": city,
                        "CategoryId": sub, "ParentCategoryId": parent, "Category": sub_name,
                        "first_area_id": 440000 if city_id // 10000 == 44 else 0, "second_area_id": city_id,
                        "third_area_id": district[0], "fourth_area_id": area[0],
                        "Address": f"{district[1]}{rnd.choice(STREETS)}{rnd.randint(1, 999)}号", "AddressDetail": f"{area[1]}商圈",
                        "Logo": f"{{merchant}}/img/logo{mid}.png", "Strategy": rnd.choice(STRATEGIES),
                        "Common_Strategy": "非会员原价消费", "Latitude": lat, "Longitude": lon,
                        "OpeningHours": json.dumps(rnd.choice(HOURS), ensure_ascii=False, separators=(",", ":")),
                        "IsAllDay": 1 if sub == 22 and n % 2 else 0, "IsBankEnable": 0 if sub == 24 else 1,
                        "MDescription": f"{name}是{city}本地人气{sub_name}商户，会员到店消费可使用现金券抵扣。",
                        "Phone": f"0755-8{rnd.randint(1000000, 9999999)}" if city == "深圳" else f"020-3{rnd.randint(1000000, 9999999)}",
                        "Mobile": f"13{rnd.randint(100000000, 999999999)}", "Photos": photos,
                        "CreatedOn": f"2026-{(n % 11) + 1:02d}-{(n % 27) + 1:02d} 10:00:00",
                    }
                    out.append(m)
                    # The first merchant of a city has comments for several pages.
                    for k in range(65 if n == 1 else (rnd.randint(0, 25) if n % 7 else 0)):
                        cid += 1
                        pics = [{"ph_id": f"{cid}{p}", "Url": f"{{merchant}}/img/c{cid}_{p}.jpg", "com_id": str(cid)}
                                for p in range(1, rnd.choice([1, 1, 2, 3, 4]))] if k % 3 == 0 else []
                        comments.append({
                            "com_id": cid, "MerId": str(mid), "stars": rnd.choice([3, 3.5, 4, 4.5, 5, 5]),
                            "content": rnd.choice(COMMENTS),
                            "createdon": f"2026-{(k % 11) + 1:02d}-{(k % 27) + 1:02d} {10 + k % 10}:{k % 60:02d}",
                            "head_pic": f"{{merchant}}/img/a{cid}.png",
                            "user_name": rnd.choice(SURNAMES) + str(rnd.randint(1380000, 1899999)) + "****",
                            "likes": rnd.randint(0, 40), "pics": pics})
    return out, comments


def areas():
    return {city: [{"OrzId": cid, "ParentId": 0, "Name": city, "Sort": 0, "Level": 2, "SubAdress": [
        {"OrzId": d, "ParentId": cid, "Name": dn, "Sort": i, "Level": 3,
         "SubAdress": [{"OrzId": a, "ParentId": d, "Name": an, "Sort": j, "Level": 4, "SubAdress": []} for j, (a, an) in enumerate(subs)]}
        for i, (d, dn, subs) in enumerate(dist)]}] for cid, city, _, _, dist in CITIES}


def billiards():
    halls = []
    for h, (name, city) in enumerate([("星牌台球会所(车公庙店)", "深圳"), ("乔氏台球俱乐部(体育中心店)", "广州")]):
        mer = str(9001 + h)
        tables = [{"TableId": f"{mer}{t:02d}", "TableName": f"{t}号台", "TableNo": f"{t:02d}", "code": f"billiards&mid={mer}&btid={mer}{t:02d}",
                   "RateByHour": ["38.50", "45", "58.80"][t % 3], "RateCoupon": ["10", "15", "20"][t % 3],
                   "MasterFee": "0", "disabled": t == 8} for t in range(1, 9)]
        drinks = [{"Gid": f"G{mer}{d:02d}", "Name": n, "SalePrice": p, "Rmb": r, "TeBi": c}
                  for d, (n, p, r, c) in enumerate([
                      ("农夫山泉 550ml", "5", "3", "1"), ("可口可乐 330ml", "6", "4", "1"), ("红牛 250ml", "10", "7.5", "2"),
                      ("青岛啤酒 500ml", "12", "8", "3"), ("百威啤酒 330ml", "15", "10", "4"), ("王老吉 310ml", "6", "4.5", "1"),
                      ("脉动 600ml", "7", "5", "1"), ("怡宝 555ml", "4", "2.5", "1"), ("雀巢咖啡 268ml", "9", "6", "2"),
                      ("统一冰红茶 500ml", "5", "3.5", "1"), ("哈尔滨啤酒 500ml", "10", "7", "2"), ("东方树叶 500ml", "7", "5", "1"),
                      ("元气森林 480ml", "8", "5.5", "2"), ("喜力啤酒 330ml", "16", "12", "4"), ("椰树椰汁 245ml", "6", "4", "1"),
                      ("伊利纯牛奶 250ml", "5", "3.5", "1"), ("康师傅绿茶 500ml", "4", "3", "1"), ("芬达 330ml", "5", "3.5", "1"),
                      ("雪碧 330ml", "5", "3.5", "1"), ("科罗娜 330ml", "18", "13", "5"), ("乐虎 250ml", "6", "4", "1"),
                      ("加多宝 310ml", "6", "4.5", "1"), ("百岁山 570ml", "5", "3.5", "1"), ("三得利乌龙茶 500ml", "6", "4.5", "1"),
                      ("哇哈哈 AD钙奶", "3", "2", "1"), ("维他柠檬茶 250ml", "5", "3.5", "1"), ("蒙牛酸酸乳", "4", "3", "1"),
                      ("星巴克星冰乐", "15", "11", "3"), ("魔爪 330ml", "8", "6", "2"), ("燕京啤酒 500ml", "8", "5.5", "2"),
                      ("冰露 550ml", "2", "1.5", "1"), ("美年达 330ml", "5", "3.5", "1"), ("六个核桃", "6", "4", "1"),
                      ("东鹏特饮 250ml", "6", "4", "1"), ("旺仔牛奶 245ml", "5", "3.5", "1"), ("雪花啤酒 500ml", "8", "5", "2"),
                      ("农夫果园 500ml", "6", "4", "1"), ("娃哈哈纯净水", "2", "1.5", "1"), ("昆仑山矿泉水", "8", "6", "2"),
                      ("果粒橙 420ml", "6", "4", "1"), ("尖叫 550ml", "6", "4", "1"), ("Costa 咖啡", "12", "9", "3"),
                      ("黑卡六小时", "7", "5", "1"), ("茶π 500ml", "6", "4.5", "1"), ("水溶C100", "6", "4.5", "1"),
                  ], start=1)]
        halls.append({"MerId": mer, "MerchantName": name, "City": city, "MerchantLogo": f"{{billiards}}/img/hall{mer}.png",
                      "tables": tables, "drinks": drinks})
    return {"halls": halls, "cards": {"8800100861": "500.00", "8800100864": "20.00", "8800200501": "1200.00"}}


def travel():
    sights = []
    for s, (name, kind) in enumerate([("世界之窗", "1"), ("欢乐谷", "1"), ("东部华侨城大峡谷", "2"), ("长隆野生动物世界", "1")]):
        sid = str(7001 + s)
        tickets = []
        for t, (tname, days, adult, child, va, vac, vc, vcc) in enumerate([
                ("成人日场票", "1", "220", "110", "180", "20", "90", "10"),
                ("亲子套票", "1", "320", "160", "258.5", "30", "129", "15"),
                ("两日畅玩票", "2", "360", "180", "299.9", "40", "150", "20"),
                ("夜场票", "1", "120", "60", "99", "10", "49.5", "5")], start=1):
            tickets.append({"sId": sid, "tId": f"{sid}{t:02d}", "ticketName": tname, "days": days, "adultPrice": adult,
                            "childPrice": child, "vtrAdultPrice": va, "vtrAdultCoupon": vac, "vtrChildPrice": vc,
                            "vtrChildCoupon": vcc, "type": kind})
        if sid == "7001":
            # A member-only ticket paid in cash coupons alone.
            tickets.append({"sId": sid, "tId": f"{sid}05", "ticketName": "会员券享票", "days": "1", "adultPrice": "150",
                            "childPrice": "80", "vtrAdultPrice": "0", "vtrAdultCoupon": "120", "vtrChildPrice": "0",
                            "vtrChildCoupon": "60", "type": kind})
        # The link printed at the gate: the travel host's address with the sight and its ticket type.
        sights.append({"merId": sid, "touristName": name, "merchantLogo": f"{{travel}}/img/sight{sid}.jpg",
                       "code": f"{{travel}}/scan?sid={sid}&type={kind}", "tickets": tickets})
    return {"sights": sights}


def write(name, value):
    with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    ms, cs = merchants()
    write("merchants.json", {
        "categories": [{"CaId": p, "ParentId": 0, "Name": n, "Sort": i, "Level": 1, "CreatedOn": "2025-06-01 10:00:00",
                        "SubCategorys": [{"CaId": s, "ParentId": p, "Name": sn, "Sort": j, "Level": 2,
                                          "CreatedOn": "2025-06-01 10:00:00", "SubCategorys": []} for j, (s, sn) in enumerate(subs)]}
                       for i, (p, n, subs) in enumerate(CATEGORIES)],
        "cities": [{"OrzId": c[0], "ParentId": 0, "Level": 2, "Sort": i, "Name": c[1], "SubAdress": []}
                   for i, c in enumerate([(c[0], c[1]) for c in CITIES] + OTHER_CITIES)],
        "hotCities": ["深圳", "广州", "上海", "北京", "杭州", "成都", "南京"],
        "areas": areas(), "merchants": ms, "comments": cs})
    write("billiards.json", billiards())
    write("travel.json", travel())
