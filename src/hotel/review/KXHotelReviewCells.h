#pragma once
#include <memory>

#include "hotel/detail/KXHotelInfoViewController.h"

class KXHotelReview;
class KXHotelReviewDetail;
class KXHotelPointView;

namespace ui {
class Label;
}

// "评分4.4分": the hotel's overall score.
class KXHotelReviewSummaryCell : public KXHotelInfoCell {
public:
    KXHotelReviewSummaryCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    void layoutSubviews() override;
};

// The four category scores, each with its bar, two by two.
class KXHotelReviewServiceCell : public KXHotelInfoCell {
public:
    KXHotelReviewServiceCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    std::shared_ptr<KXHotelReview> hotelReview() const { return hotelReview_; }
    // Fills the cell for another summary; the same one leaves it as it is.
    void setHotelReview(std::shared_ptr<KXHotelReview> review);

    std::shared_ptr<ui::Label> healthLabel, environmentLabel, serviceLabel, deviceLabel;
    // Made on first use.
    const std::shared_ptr<KXHotelPointView>& healthPointView();
    const std::shared_ptr<KXHotelPointView>& environmentPointView();
    const std::shared_ptr<KXHotelPointView>& servicePointView();
    const std::shared_ptr<KXHotelPointView>& devicePointView();

private:
    const std::shared_ptr<KXHotelPointView>& pointView(std::shared_ptr<KXHotelPointView>& slot, const gfx::Rect& frame);
    std::shared_ptr<KXHotelReview> hotelReview_;
    std::shared_ptr<KXHotelPointView> healthPoint_, environmentPoint_, servicePoint_, devicePoint_;
};

// One guest's review: the scores, who and when, and the text.
class KXHotelReviewDetailCell : public KXHotelInfoCell {
public:
    KXHotelReviewDetailCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    // The height of a review text as its row shows it: system font 12, wrapped by characters in 268 pt.
    static double contentHeight(const std::string& text);

    std::shared_ptr<KXHotelReviewDetail> hotelReviewDetail() const { return hotelReviewDetail_; }
    // Fills the cell for another review; the same one leaves it as it is.
    void setHotelReviewDetail(std::shared_ptr<KXHotelReviewDetail> detail);

    std::shared_ptr<ui::Label> allLabel, healthLabel, environmentLabel, serviceLabel, deviceLabel, userLabel, dateLabel;
    double contentTextHeight = 0;

    void layoutSubviews() override;

private:
    std::shared_ptr<KXHotelReviewDetail> hotelReviewDetail_;
};
