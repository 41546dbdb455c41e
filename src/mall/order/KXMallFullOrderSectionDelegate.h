#pragma once

// Told by a foldable section header that it was tapped; the section is the header's tag.
class KXMallFullOrderSectionDelegate {
public:
    virtual ~KXMallFullOrderSectionDelegate() = default;
    virtual void didExpandCellWithSection(int section) {}
};
