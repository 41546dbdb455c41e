/*
 * A list page that reports zero rows, so its cell method has no row to build and returns null.
 */
#include "mall/activity/KXMallEspCheapViewController.h"

int KXMallEspCheapViewController::numberOfRowsInSection(ui::TableView&, int) { return 0; }

std::shared_ptr<ui::TableViewCell> KXMallEspCheapViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                                       const ui::IndexPath&) {
    return nullptr;
}
