/*
 * Turns the shared grey cell into a plain, read-only key and value row.
 */
#include "mall/returns/KXGoodsRetValueCell.h"

KXGoodsRetValueCell::KXGoodsRetValueCell(std::string reuseIdentifier) : KXGoodsRetGrayCell(std::move(reuseIdentifier)) {
    setNessary(false);
    setIsGray(false);
    setSelectable(false);
}
