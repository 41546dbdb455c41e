#pragma once
#include <array>

#include "platform/ui/IndexPath.h"

// The section map of the confirmation table: eight logical sections (order, owner, policy holder,
// insured, car, policy, delivery, declaration) and the fold switches that decide which are shown.
// While the order section is folded only the logical sections 0, 6 and 7 are shown.
class KXCIConfirmTableDatasource {
public:
    static constexpr int kOrderSwitch = 0, kDeliverySwitch = 1, kApplicantSwitch = 3, kInsuredSwitch = 4;

    int numOfSection() const { return numOfSection_; }
    void setNumOfSection(int n) { numOfSection_ = n; }
    bool sectionIsExpanded(int index) const;
    // Changes a switch (nothing when out of range or already so) and recounts the sections and rows.
    void setSectionIsExpanded(int index, bool expanded);
    // The rows of the policy section; a negative count is ignored.
    void setInsureInfoRowCount(int count);
    int transferedSectionWithSection(int section) const;
    int numOfRowsInSection(int section) const;
    ui::IndexPath transferedPathWithIndexPath(const ui::IndexPath& path) const;

private:
    int numOfSection_ = 3;
    std::array<int, 8> rows_{1, 5, 1, 1, 6, 6, 5, 1};
    std::array<bool, 5> switches_{false, true, false, false, false};
};
