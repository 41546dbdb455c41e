#!/usr/bin/env python3
"""Writes flowers.json: the sandbox flower shop's categories, flowers and delivery areas.

Run it from anywhere; it writes beside itself. The same run always gives the same file.
"""
import json
import os
import urllib.parse

TYPES = [
    ("11", "按用途", [
        ("1101", "爱情鲜花", "#D9435B"),
        ("1102", "生日鲜花", "#F08A3C"),
        ("1103", "友情鲜花", "#E9B949"),
        ("1104", "问候长辈", "#C0587E"),
        ("1105", "商务花篮", "#8E5BB5"),
    ]),
    ("12", "按花材", [
        ("1201", "玫瑰", "#C8243C"),
        ("1202", "百合", "#E5C6D0"),
        ("1203", "康乃馨", "#EE7C96"),
        ("1204", "向日葵", "#F2B705"),
    ]),
    ("13", "绿植花卉", [
        ("1301", "桌面绿植", "#4C9A5B"),
        ("1302", "多肉盆栽", "#7BAE6E"),
    ]),
]

MATERIALS = [
    ("1201", "玫瑰", ["红玫瑰", "粉玫瑰", "香槟玫瑰", "白玫瑰", "紫玫瑰"], "爱情与美好，热烈的思念"),
    ("1202", "百合", ["白百合", "香水百合", "粉百合"], "百年好合，纯洁与祝福"),
    ("1203", "康乃馨", ["粉康乃馨", "红康乃馨", "黄康乃馨"], "母爱与感恩，温馨的祝福"),
    ("1204", "向日葵", ["向日葵", "太阳花"], "沉默的爱，阳光与希望"),
]
USES = ["1101", "1102", "1103", "1104", "1105"]
TITLES = ["一心一意", "浪漫满屋", "甜蜜约定", "温柔时光", "心心相印", "幸福花语", "岁月静好", "满心欢喜",
          "繁花似锦", "暖心问候", "锦绣前程", "花好月圆"]
COUNTS = [9, 11, 12, 16, 19, 21, 29, 33]
PRICES = ["129.00", "159.90", "199.90", "238.00", "268.50", "299.00", "328.80", "399.00", "458.00", "520.00"]


def flowers():
    out = []
    n = 0
    for round_ in range(4):
        for cat, cat_name, kinds, meaning in MATERIALS:
            for kind in kinds:
                if len(out) >= 48:
                    return out
                n += 1
                title = TITLES[(n * 5) % len(TITLES)]
                count = COUNTS[(n + round_) % len(COUNTS)]
                price = PRICES[(n * 3 + round_) % len(PRICES)]
                cents = int(round(float(price) * 100))
                market = "%.2f" % ((cents * 13 // 10) / 100)
                # Every other flower is a love bouquet, so that list runs to three pages.
                use = "1101" if n % 2 == 0 else USES[(n // 2) % len(USES)]
                name = "%s·%d枝" % (title, count)
                language = "%s。%d枝%s，%s。" % (meaning, count, kind, "愿你被温柔以待" if n % 3 else "一生一世只爱你")
                html = ("<html><body><h3>%s</h3><p>花材：%d枝%s，搭配尤加利叶与满天星。</p>"
                        "<p>包装：韩式雾面纸，缎带花结。</p><p>花语：%s</p>"
                        "<p>配送：全国主要城市当日或次日送达，17:00前下单可当日配送。</p></body></html>"
                        % (name, count, kind, meaning))
                out.append({
                    "productId": "F%04d" % (1000 + n),
                    "skuId": "FS%04d" % (1000 + n),
                    "productCode": "HW%04d" % (1000 + n),
                    "productName": name,
                    "categories": [use, cat],
                    "price": price,
                    "marketPrice": market,
                    "points": str(cents // 1000 * 2 + 2),
                    "flowerLanguage": language,
                    # The service sends its description percent-encoded, blanks as "+".
                    "flowerDescription": urllib.parse.quote_plus(html),
                    "productDesc": "%d枝%s，尤加利叶搭配" % (count, kind),
                    "color": ["#D9435B", "#E98AA0", "#F2C14E", "#F4F1EA", "#8E5BB5", "#F08A3C"][n % 6],
                })
    return out


AREAS = [
    ("110000", "北京市", [("110100", "北京市", ["朝阳区", "海淀区", "东城区", "西城区"])]),
    ("310000", "上海市", [("310100", "上海市", ["浦东新区", "徐汇区", "静安区", "黄浦区"])]),
    ("440000", "广东省", [
        ("440100", "广州市", ["天河区", "越秀区", "海珠区"]),
        ("440300", "深圳市", ["福田区", "南山区", "罗湖区", "宝安区"]),
        ("440600", "佛山市", ["禅城区", "南海区"]),
    ]),
    ("330000", "浙江省", [
        ("330100", "杭州市", ["西湖区", "上城区", "滨江区"]),
        ("330200", "宁波市", ["海曙区", "鄞州区"]),
    ]),
    ("510000", "四川省", [
        ("510100", "成都市", ["锦江区", "武侯区", "高新区"]),
        ("510700", "绵阳市", ["涪城区", "游仙区"]),
    ]),
]


def areas():
    out = []
    for pid, pname, cities in AREAS:
        out.append({"id": pid, "name": pname, "parent_id": "0", "updated": "2026-06-01 10:00:00"})
        for cid, cname, districts in cities:
            out.append({"id": cid, "name": cname, "parent_id": pid, "updated": "2026-06-01 10:00:00"})
            for i, dname in enumerate(districts):
                out.append({"id": "%s%02d" % (cid[:4], i + 1), "name": dname, "parent_id": cid,
                            "updated": "2026-06-01 10:00:00"})
    return out


def main():
    types = []
    for tid, tname, subs in TYPES:
        types.append({"categoryId": tid, "categoryName": tname,
                      "children": [{"categoryId": sid, "categoryName": sname, "color": color} for sid, sname, color in subs]})
    data = {
        "_comment": "The sandbox flower shop: category types with their sub-categories, the flowers "
                    "(prices in yuan as the service sends them) and the delivery areas in three levels. "
                    "Written by make-flowers.py.",
        "types": types,
        "flowers": flowers(),
        "areas": areas(),
        # Members whose earlier flower orders the sandbox makes when their list is first read.
        "seedMembers": ["100861", "200511", "200512"],
    }
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "flowers.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
