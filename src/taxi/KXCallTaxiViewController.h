/*
 * One controller answers for all the tables and text fields that name it as data source or
 * delegate, so a callback has to tell from its argument which one is asking. Address fields are
 * told apart by tag, and the private helpers turn that into a bool, true for the start, which
 * picks the matching table, empty-list view and history. Much of the state stays null or empty
 * until a server answer, a located place or a table row supplies it, so methods that read it must
 * allow for that.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Taxi/KXCheckDidiOrderRequest.h"
#include "HttpKit/Taxi/KXTaxiEstimatedFeeRequest.h"
#include "HttpKit/Taxi/KXTaxiGetCityRuleRequest.h"
#include "HttpKit/Taxi/KXTaxiSuggestAddressRequest.h"
#include "core/KXLocateResultInfo.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace ui {
// Forward declarations are enough here because the header holds these types only through
// shared_ptr; a source file that calls their members includes the full headers.
class Button;
class Label;
}  // namespace ui

// "打车": the member's call of a taxi through the ride partner. It checks that the member may call,
// locates the member, asks which car kinds and types the partner offers there, takes the start and
// the destination from suggestions or the input history, lets the member choose the fast car or a
// special-car type, shows the estimate and hands the order to the progress screen.
class KXCallTaxiViewController : public KXMallViewBaseController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::TextFieldDelegate {
    FND_CREATE(KXCallTaxiViewController)
public:
    KXCallTaxiViewController();
    explicit KXCallTaxiViewController(const std::string& nibName);
    ~KXCallTaxiViewController() override;
    std::string nibName;

    // isStart compares with this tag alone, so a field with any other tag, or none set yet, counts
    // as the destination. Set the tag before the field can send events.
    static constexpr int kStartFieldTag = 888;
    static constexpr int kEndFieldTag = 889;
    static constexpr double kLocateWatchdogSeconds = 60;

    // From the interface file.
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Button> fastCar, proCar;
    std::shared_ptr<ui::Label> fastCarLab, proCarLab;
    std::shared_ptr<ui::View> proCarSecView, baseView, bottomPanel;
    // Made in code.
    std::shared_ptr<ui::Button> callTaxiBtn;
    std::shared_ptr<ui::TableView> startHistoryTable, endHistoryTable, startIllusionTable, endIllusionTable;
    std::shared_ptr<ui::View> startNoRecordView, endNoRecordView;

    int64_t taxiType = 1;
    // 快车 is the fast car, so a new screen already has a choice while carTypeDataList is still
    // empty. Code and name describe one rule and have to change together.
    std::string ruleCode = "301", ruleName = "快车", carTypeCode = "600";
    // No value means not known yet, which an empty string could not express.
    std::optional<std::string> cityCode, cityName;
    std::shared_ptr<KXLocateResultInfo> addressDetailFromGPS;
    std::shared_ptr<KXTaxiSuggestAddress> suggestInfoFromStart, suggestInfoFromEnd;
    std::optional<std::string> startPointFromInputView, endDestinationFromInputView;
    bool startOk = false, endOk = false, canCallTaxi = false, secondBtnIsSeleted = false, showProCarSecViewFlag = false,
         didReceiveLocationInfo = false;
    std::vector<std::shared_ptr<KXTaxiRule>> carTypeDataList;
    std::vector<std::shared_ptr<KXTaxiCarType>> proCars;
    std::vector<std::shared_ptr<KXTaxiFeeModel>> carFeeDataList;
    std::shared_ptr<KXTaxiFeeModel> estimatedTaxiFeeModel;
    std::optional<std::string> estimatedFee;
    // Suggested addresses, one list for each field, as the element type shows.
    std::vector<std::shared_ptr<KXTaxiSuggestAddress>> inputIllusionForStart, inputIllusionForEnd;
    std::shared_ptr<ui::Button> chosenCarTypeButton;
    std::shared_ptr<KXCheckDidiOrderRequest> checkRequest;
    std::shared_ptr<KXTaxiGetCityRuleRequest> ruleRequest;
    std::shared_ptr<KXTaxiSuggestAddressRequest> suggestRequest;
    std::shared_ptr<KXTaxiEstimatedFeeRequest> feeRequest;

    // The input histories (address dictionaries, oldest first), read on first use.
    std::vector<fnd::Value>& inputHistoryForStart();
    std::vector<fnd::Value>& inputHistoryForEnd();

    // The address fields (made with their rows).
    std::shared_ptr<ui::TextField> startField() const { return startField_; }
    std::shared_ptr<ui::TextField> endField() const { return endField_; }

    void loadView() override;
    void viewDidLoad() override;

    void checkDidiOrder();
    void getCityInfoFromGPS();
    void showAlert();
    void getCarTypeInfoFromServer();
    void updateCarTypeWithData(const std::vector<std::shared_ptr<KXTaxiRule>>& rules);
    // The field comes by reference, which does not keep it alive: a completion that may run later
    // needs its own shared_ptr.
    void getSuggestedInfoWithString(const std::string& text, ui::TextField& field, std::function<void()> completion);
    void refreshAllSeletedStatus();
    void calculateEstimatedPrice();
    void saveHistory();
    void showProCarSecView();
    void changeBaseFrame();
    void restoreBaseFrame();

    // addTarget passes the sender, so these handlers keep the ui::Control& parameter even where it
    // is not needed.
    void clickFastCarBtn(ui::Control&);
    void clickProCarBtn(ui::Control&);
    void chooseCarType(ui::Control&);
    void goToCallTaxi(ui::Control&);
    void keyWordDidChangeInTextField(ui::Control&);

    // Tables: the main table by row, the lists by field.
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // The same for every table and row, so five rows take 240. Code that sizes a table by its rows
    // depends on this and on the zero header and footer heights below.
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 48; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 0; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    bool textFieldShouldBeginEditing(ui::TextField&) override;
    bool textFieldShouldReturn(ui::TextField&) override;

private:
    void showPermissionAlert(int64_t code);
    void located(int code, const std::shared_ptr<KXLocateResultInfo>& info);
    void pickFromHistory(bool start, size_t index);
    void pickSuggestion(bool start, size_t index);
    void fitTable();
    void leave();
    bool isStart(const ui::TextField& field) const { return field.tag == kStartFieldTag; }
    std::shared_ptr<ui::TableView> historyTable(bool start) const {
        return start ? startHistoryTable : endHistoryTable;
    }
    std::shared_ptr<ui::TableView> illusionTable(bool start) const {
        return start ? startIllusionTable : endIllusionTable;
    }
    std::shared_ptr<ui::View> noRecordView(bool start) const { return start ? startNoRecordView : endNoRecordView; }
    // Not const, because asking for a side may trigger its first read; the other side stays
    // untouched.
    std::vector<fnd::Value>& history(bool start) { return start ? inputHistoryForStart() : inputHistoryForEnd(); }
    size_t historyRows(bool start);
    void carKindChanged();

    // nullopt means not read yet, while an empty vector means read and found empty.
    std::optional<std::vector<fnd::Value>> historyStart_, historyEnd_;
    std::shared_ptr<ui::TextField> startField_, endField_;
    // Kept apart from the field, so the text can be set before the row that holds the field
    // exists.
    std::string startPlaceholder_ = "定位中...";
    gfx::Point baseCenter_;
    // A number instead of a flag, so a watchdog left from an earlier locating can be told from the
    // latest.
    uint64_t locateRound_ = 0;  // the watchdog of the latest locating
};
