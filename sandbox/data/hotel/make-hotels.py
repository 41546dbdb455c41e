#!/usr/bin/env python3
"""Makes the hotel data of the app and the sandbox, always the same for the same script:

- assets/hotel/hotel_city.plist: the city file the app installs on first start (data version
  20150910), provinces with their cities, each city with districts and commercial areas;
- sandbox/data/hotel/cities.json: the hotel service's newer list (a later data version, one more city);
- sandbox/data/hotel/hotels.json: the hotels of the search, over three cities.

Every scalar of the city file is a string, as the hotel service's JSON reaches the app.
"""
import json
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
BUNDLED_VERSION = 20150910
SERVER_VERSION = 20161201

# (name, pinyin, hot rank, centre latitude, longitude, districts, commercial areas)
SHENZHEN = ("深圳", "shenzhen", "9", 22.543096, 114.057865,
            ["福田区", "罗湖区", "南山区", "宝安区", "龙岗区"],
            ["华强北商业区", "会展中心", "东门商业区", "蛇口", "科技园", "宝安中心区"])
GUANGZHOU = ("广州", "guangzhou", "8", 23.129110, 113.264385,
             ["天河区", "越秀区", "海珠区", "白云区"],
             ["天河城", "珠江新城", "北京路", "琶洲会展中心", "白云机场"])
BEIJING = ("北京", "beijing", "10", 39.908657, 116.397627,
           ["东城区", "西城区", "朝阳区", "海淀区"],
           ["王府井", "国贸", "三里屯", "中关村", "西单"])

PROVINCES = [
    ("北京市", [BEIJING]),
    ("上海市", [("上海", "shanghai", "7", 31.230416, 121.473701, ["黄浦区", "浦东新区"], ["外滩", "陆家嘴"])]),
    ("广东省", [SHENZHEN, GUANGZHOU,
               ("珠海", "zhuhai", "0", 22.270715, 113.576726, [], []),
               ("东莞", "dongguan", "0", 23.020536, 113.751765, [], []),
               ("佛山", "foshan", "0", 23.021548, 113.121416, [], [])]),
    ("浙江省", [("杭州", "hangzhou", "5", 30.274085, 120.155070, ["西湖区"], ["西湖"]),
               ("宁波", "ningbo", "0", 29.868336, 121.543990, [], [])]),
    ("四川省", [("成都", "chengdu", "6", 30.572816, 104.066801, ["锦江区"], ["春熙路"])]),
    ("陕西省", [("西安", "xian", "3", 34.341574, 108.939770, [], [])]),
    ("福建省", [("厦门", "xiamen", "4", 24.479834, 118.089425, [], []),
               ("福州", "fuzhou", "0", 26.074507, 119.296494, [], [])]),
    ("海南省", [("三亚", "sanya", "0", 18.252847, 109.511909, [], [])]),
    ("湖北省", [("武汉", "wuhan", "0", 30.592849, 114.305539, [], [])]),
    ("湖南省", [("长沙", "changsha", "0", 28.228209, 112.938814, [], [])]),
    ("山东省", [("青岛", "qingdao", "0", 36.067108, 120.382609, [], [])]),
    ("辽宁省", [("大连", "dalian", "0", 38.914003, 121.614682, [], [])]),
    ("云南省", [("昆明", "kunming", "0", 25.040609, 102.712251, [], [])]),
    ("广西壮族自治区", [("桂林", "guilin", "0", 25.273566, 110.290195, [], [])]),
    ("江苏省", [("南京", "nanjing", "0", 32.060255, 118.796877, [], []),
               ("苏州", "suzhou", "0", 31.298979, 120.585315, [], [])]),
    ("重庆市", [("重庆", "chongqing", "0", 29.563010, 106.551557, [], [])]),
    ("天津市", [("天津", "tianjin", "0", 39.084158, 117.200983, [], [])]),
    ("香港特别行政区", [("香港", "", "0", 22.281890, 114.158170, [], [])]),
]
# Only in the server's newer list.
NEWER = ("西藏自治区", [("拉萨", "lasa", "0", 29.652491, 91.172112, [], [])])


def city_ids():
    ids, n = {}, 100
    for _, cities in PROVINCES + [NEWER]:
        for c in cities:
            n += 1
            ids[c[0]] = str(n)
    return ids


IDS = city_ids()


def city_entry(c):
    name, py, hot, _, _, districts, areas = c
    cid = IDS[name]
    entry = {"id": cid, "name": name, "hot": hot, "english_name": py}
    if districts:
        entry["districList"] = [{"id": "%s%02d" % (cid, i + 1), "city_id": cid, "name": d, "english_name": ""}
                                for i, d in enumerate(districts)]
    if areas:
        entry["commercialList"] = [{"id": "%s%02d" % (cid, 50 + i + 1), "city_id": cid, "name": a,
                                    "english_name": "", "desc": a + "周边"} for i, a in enumerate(areas)]
    return entry


def province_list(provinces):
    return [{"id": str(200 + i), "name": p, "cityList": [city_entry(c) for c in cities]}
            for i, (p, cities) in enumerate(provinces)]


BRANDS = [("君悦", 5), ("洲际", 5), ("香格里拉", 5), ("喜来登", 5), ("希尔顿", 5), ("万豪", 5),
          ("皇冠假日", 4), ("假日", 4), ("诺富特", 4), ("维也纳", 4), ("丽枫", 4), ("智选假日", 3),
          ("全季", 3), ("亚朵", 3), ("桔子水晶", 3), ("如家精选", 2), ("汉庭", 2), ("7天优品", 2),
          ("锦江之星", 2), ("格林豪泰", 2)]
STAR_TEXT = {5: "五星级", 4: "四星级", 3: "三星级", 2: "经济型"}
TYPE_CODE = {5: ["10", "11"], 4: ["20", "21"], 3: ["30", "31"], 2: ["40", "41"]}
PRICE_BAND = {5: (980, 1880), 4: (318, 598), 3: (268, 448), 2: (118, 248)}
STREETS = ["路", "大道", "街"]


def hotels_of(city, count, rng, first_id):
    name, _, _, lat, lon, districts, areas = city
    cid = IDS[name]
    out = []
    for i in range(count):
        brand, star = BRANDS[(i * 7 + len(name)) % len(BRANDS)]
        area_i = i % len(areas)
        dist_i = (i // 2) % len(districts)
        star_codes = TYPE_CODE[star]
        lo, hi = PRICE_BAND[star]
        yuan = rng.randint(lo, hi)
        cents = rng.choice([0, 0, 50, 80, 90, 0, 30])
        # Spread round the centre: every few hotels a little further out (0.3 to 14 km).
        km = 0.3 + (i % 9) * 1.6 + rng.random() * 0.4
        angle = rng.random() * 2 * math.pi
        hlat = lat + km / 111.0 * math.cos(angle)
        hlon = lon + km / (111.0 * math.cos(math.radians(lat))) * math.sin(angle)
        hid = str(first_id + i)
        out.append({
            "productId": hid,
            "productName": "%s%s酒店%s店" % (name, brand, areas[area_i][:2]),
            "price": "%d.%02d" % (yuan, cents),
            "cityId": cid,
            "cityName": name,
            "districtId": "%s%02d" % (cid, dist_i + 1),
            "districtName": districts[dist_i],
            "commercialId": "%s%02d" % (cid, 50 + area_i + 1),
            "commercialName": areas[area_i],
            "star": star,
            "hotelStar": STAR_TEXT[star],
            "hotelType": star_codes[i % 2],
            "wifi": 0 if i % 5 == 3 else 1,
            "park": 1 if i % 3 != 1 else 0,
            "score": "%.1f" % (3.8 + rng.random() * 1.2),
            "address": "%s%s%d号" % (areas[area_i].replace("商业区", ""), STREETS[i % 3], 10 + i * 3),
            "latitude": "%.6f" % hlat,
            "longitude": "%.6f" % hlon,
            "positionTypeCode": str(1 + i % 3),
            "color": ["#5B8DB8", "#8E6C8A", "#4F9D8C", "#B7855B", "#6C7BA8", "#A05A4F"][i % 6],
        })
    return out


def main():
    rng = random.Random(48)
    bundled = province_list(PROVINCES)
    assets = os.path.join(ROOT, "assets", "hotel")
    os.makedirs(assets, exist_ok=True)
    with open(os.path.join(assets, "hotel_city.plist"), "w", encoding="utf-8") as f:
        json.dump(bundled, f, ensure_ascii=False, indent=1)
        f.write("\n")
    with open(os.path.join(HERE, "cities.json"), "w", encoding="utf-8") as f:
        json.dump({"about": "The hotel service's city list; clients with an older data version get it.",
                   "version": str(SERVER_VERSION), "provinceList": province_list(PROVINCES + [NEWER])},
                  f, ensure_ascii=False, indent=1)
        f.write("\n")
    hotels = hotels_of(SHENZHEN, 30, rng, 300001) + hotels_of(GUANGZHOU, 80, rng, 300101) + \
        hotels_of(BEIJING, 18, rng, 300301)
    with open(os.path.join(HERE, "hotels.json"), "w", encoding="utf-8") as f:
        json.dump({"about": "Hotels of the search, made by make-hotels.py.", "hotels": hotels},
                  f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
