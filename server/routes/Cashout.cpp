#include "server/routes/Cashout.h"

namespace morvelith::server::cashout {
namespace {

constexpr Member kCashType = Member::Int("operateType");
constexpr Member kAccount = Member::Text("account");
constexpr Member kCashId = Member::Int("cashId");
constexpr Member kAddr = Member::Text("addr");
constexpr Member kName = Member::Text("name");
constexpr Member kPhoneNum = Member::Text("phoneNum");
constexpr Member kPayeeName = Member::Text("payeeName");
constexpr Member kPayType = Member::Int("payType");
constexpr Member kPayeePhone = Member::Text("payeePhone");
constexpr Member kPayeeAccountType = Member::Text("payeeAccountType");
constexpr Member kPayeeBankBranch = Member::Text("payeeBankBranch");
constexpr Member kCheckDigit = Member::Text("checkDigit");
constexpr Member kPayeeDocumentId = Member::Text("payeeDocumentId");

}  // namespace

const Schema kBCash = Schema::Request("CGBCash", {&kCashType, &kAccount, &kCashId, &kAddr, &kName, &kPhoneNum});
const Schema kBPayment =
    Schema::Request("CGBPayment", {&kAccount, &kCashId, &kPayeeName, &kPayType, &kPayeePhone, &kPayeeAccountType,
                                   &kPayeeBankBranch, &kCheckDigit, &kPayeeDocumentId});

}  // namespace morvelith::server::cashout
