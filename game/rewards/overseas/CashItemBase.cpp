/*
 * Switches an offer's tip and buttons between three looks, asking Abroad2Manager about the offer's
 * id: subclasses call ShowOrderMark, which picks the look and reports whether there was an order
 * to mark.
 */
#include "game/rewards/overseas/CashItemBase.h"

#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/rewards/overseas/Abroad2Text.h"
#include "game/rewards/overseas/Abroad2Ui.h"


bool CashItemBase::ShowOrderMark() {
    Abroad2Manager* m = Abroad2Manager::Instance();
    // Paid out is asked first, so it wins if an open order is also held.
    if (m->HasPaidOut(id)) {
        ShowPaid();
        return true;
    }
    if (m->HasOpenOrder(id)) {
        ShowOpen();
        return true;
    }
    // Undoes an earlier mark when the item is refreshed.
    abroad2::SetActive(tips.get(), false);
    abroad2::SetActive(cashBtn.get(), true);
    abroad2::SetActive(detailBtn.get(), false);
    return false;
}

void CashItemBase::ShowOpen() {
    abroad2::SetActive(tips.get(), true);
    abroad2::SetText(tipsText.get(), abroad2::Text("abroad55"));
    abroad2::SetActive(cashBtn.get(), false);
    abroad2::SetActive(detailBtn.get(), true);
}

void CashItemBase::ShowPaid() {
    abroad2::SetActive(tips.get(), true);
    abroad2::SetText(tipsText.get(), abroad2::Text("abroad59"));
    abroad2::SetActive(cashBtn.get(), false);
    abroad2::SetActive(detailBtn.get(), false);
}
