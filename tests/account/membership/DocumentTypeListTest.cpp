/*
 * Shows the list of document types with a scripted server reply and checks which row carries the
 * checkmark. The mark follows the code of selectedCard, and a missing code matches nothing.
 */
#include "support/AppTestEnv.h"

#include "account/membership/KXCardTypeListViewController.h"
#include "platform/ui/TableView.h"
#include "sandbox/lib/Scripted.h"

namespace {
constexpr const char* kTypesPath = "/user/queryCertifacate.action";
}

TEST_F(AppTestEnv, DocumentTypeListMarksOnlyTheRowWithTheSameCode) {
    // One type the server lists without a code; the form's type has none either.
    server->script(
        kTypesPath,
        sandbox::Scripted::withJson(
            {{"status", "200"},
             {"data", {{{"certifacateName", "其他证件"}}, {{"certifacateCode", "02"}, {"certifacateName", "护照"}}}}}));
    auto list = KXCardTypeListViewController::create();
    // Neither this type nor the first row has a code; comparing the two blanks as equal would
    // wrongly tick row 0.
    list->selectedCard = KXCardType{};
    show(list);
    ASSERT_TRUE(until([&] { return list->cardList.size() == 2; }));
    driver().wait(0.5);
    auto mark = [&](int row) {
        return list->tableView->cellForRowAtIndexPath(ui::IndexPath::make(row, 0))->accessoryType;
    };
    EXPECT_EQ(mark(0), ui::TableViewCellAccessoryType::None);
    EXPECT_EQ(mark(1), ui::TableViewCellAccessoryType::None);

    KXCardType passport;
    passport.certifacateCode = "02";
    list->selectedCard = passport;
    // The accessory is set when a cell is built, so a changed selection shows after a reload.
    list->tableView->reloadData();
    EXPECT_EQ(mark(0), ui::TableViewCellAccessoryType::None);
    EXPECT_EQ(mark(1), ui::TableViewCellAccessoryType::Checkmark);
    EXPECT_FALSE(hubShowing());
}
