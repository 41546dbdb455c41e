/*
 * Translates the sections on screen into fixed logical ones and keeps the section and row counts
 * in step with the fold switches, so callers flip a switch first and then update the table.
 */
#include "insurance/KXCIConfirmTableDatasource.h"

bool KXCIConfirmTableDatasource::sectionIsExpanded(int index) const {
    return index >= 0 && index < static_cast<int>(switches_.size()) && switches_[static_cast<size_t>(index)];
}

void KXCIConfirmTableDatasource::setSectionIsExpanded(int index, bool expanded) {
    if (index < 0 || index >= static_cast<int>(switches_.size())) return;
    if (switches_[static_cast<size_t>(index)] == expanded) return;
    switches_[static_cast<size_t>(index)] = expanded;
    // The counts are derived again from the switches: 5 rows are a heading and four details, 1 is
    // the heading alone.
    numOfSection_ = switches_[kOrderSwitch] ? 8 : 3;
    rows_[6] = switches_[kDeliverySwitch] ? 5 : 1;
    rows_[2] = switches_[kApplicantSwitch] ? 5 : 1;
    rows_[3] = switches_[kInsuredSwitch] ? 5 : 1;
}

void KXCIConfirmTableDatasource::setInsureInfoRowCount(int count) {
    if (count >= 0) rows_[5] = count;
}

int KXCIConfirmTableDatasource::transferedSectionWithSection(int section) const {
    // Section 0 and numbers from 6 up pass unchanged. Folded, 1 becomes 6 and 2 becomes 7;
    // unfolded, the numbers already agree.
    if (section < 1 || section >= 6) return section;
    return switches_[kOrderSwitch] ? section : section + 5;
}

int KXCIConfirmTableDatasource::numOfRowsInSection(int section) const {
    int logical = transferedSectionWithSection(section);
    if (logical < 0 || logical >= static_cast<int>(rows_.size())) return 0;
    return rows_[static_cast<size_t>(logical)];
}

ui::IndexPath KXCIConfirmTableDatasource::transferedPathWithIndexPath(const ui::IndexPath& path) const {
    if (path.section <= 0) return path;
    return ui::IndexPath{transferedSectionWithSection(path.section), path.row};
}
