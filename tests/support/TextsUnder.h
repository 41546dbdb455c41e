#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

namespace testsupport {

// What of `list` lies where `cover` is over it: the texts drawn there and any row ("row" and its
// first text), which could hold text there.
inline std::vector<std::string> textsUnder(const ui::View& cover, const ui::View& list) {
    const gfx::Rect covered = cover.convertRectTo(cover.bounds(), nullptr);
    std::vector<std::string> out;
    std::function<void(const ui::View&)> visit = [&](const ui::View& v) {
        if (v.isHidden() || v.alpha() < 0.01) return;
        if (dynamic_cast<const ui::TableViewCell*>(&v) &&
            !v.convertRectTo(v.bounds(), nullptr).intersection(covered).isEmpty()) {
            std::string first;
            for (const auto& s : v.subviews())
                if (auto* l = dynamic_cast<const ui::Label*>(s.get()); l && first.empty()) first = l->text();
            out.push_back("row " + first);
        }
        if (auto* label = dynamic_cast<const ui::Label*>(&v); label && !label->text().empty()) {
            const gfx::Rect drawn = label->convertRectTo(label->drawnTextRect(), nullptr);
            if (!drawn.intersection(covered).isEmpty()) out.push_back(label->text());
        }
        for (const auto& s : v.subviews()) visit(*s);
    };
    visit(list);
    return out;
}

}  // namespace testsupport
