#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Wish/KXWishRequests.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/gfx/Image.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// The wish itself: who, when, title, description and photos.
class KXMyDesireDetailHeaderView : public ui::View {
    FND_CREATE(KXMyDesireDetailHeaderView)
public:
    explicit KXMyDesireDetailHeaderView(const gfx::Rect& frame);
    std::shared_ptr<ui::ImageView> userHeaderImageView;
    std::shared_ptr<ui::Label> userNameLab, dateLab, titleLab, descCaptionLab, descLab;
    std::shared_ptr<ui::View> topLineView, bottomLineView;
    std::vector<std::shared_ptr<ui::ImageView>> photoViews;
    void setHeaderViewWithModel(const KXMyDesireDetailModel& model, double descHeight);
    // How much lower than on one line everything under the title stands: a long title takes two.
    static double titleGrowth(const std::string& title);
};

class KXMyDesireDetailFooterViewDelegate {
public:
    virtual ~KXMyDesireDetailFooterViewDelegate() = default;
    virtual void goToGoodsDetailView(const std::string& productCode) {}
};

// The club's answer: reply time and text, and one QR code per answering product.
class KXMyDesireDetailFooterView : public ui::View {
    FND_CREATE(KXMyDesireDetailFooterView)
public:
    explicit KXMyDesireDetailFooterView(const gfx::Rect& frame);
    std::weak_ptr<KXMyDesireDetailFooterViewDelegate> delegate;
    std::shared_ptr<KXMyDesireDetailModel> model;
    std::shared_ptr<ui::View> topView, lineView;
    std::shared_ptr<ui::Label> replyTimeLab, replyContentLab;
    std::vector<std::shared_ptr<ui::ImageView>> codeViews;
    void setFooterViewWithModel(const std::shared_ptr<KXMyDesireDetailModel>& model);
    // The QR code of a text (error correction H), and the code scaled sharp to a side in points.
    static gfx::Image createQRForString(const std::string& text);
    static gfx::Image createNonInterpolatedUIImageFormCIImageWithSize(const gfx::Image& code, double size);
};

// "许愿池": one wish with the club's reply and the products it found, shown as QR codes that open them.
class KXMyDesireDetailViewController : public KXMallViewBaseController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public KXMyDesireDetailFooterViewDelegate {
    FND_CREATE(KXMyDesireDetailViewController)
public:
    KXMyDesireDetailViewController();
    ~KXMyDesireDetailViewController() override;

    int64_t desireId = 0;
    void setDesireId(int64_t id) { desireId = id; }
    std::vector<std::shared_ptr<KXMyDesireDetailModel>> dataList;
    std::string deleteReturnMessage;
    std::shared_ptr<KXMyDesireDetailRequest> desireDetailReq;
    std::shared_ptr<KXMyDesireDeleteRequest> desireDeleteReq;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXMyDesireDetailHeaderView> headerView;
    std::shared_ptr<KXMyDesireDetailFooterView> footerView;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void getDesireDetailInfo();
    void goToGoodsDetailView(const std::string& productCode) override;
    void deleteDesire();
    void callHotline();
    void chatByQQ();

    int numberOfRowsInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return nullptr;
    }

private:
    void showWish(const std::shared_ptr<KXMyDesireDetailModel>& model);
    std::shared_ptr<ui::Label> emptyLab_;
};
