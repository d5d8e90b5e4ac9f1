// A cash-out offer: paid with money (cashType 1) or gold (2), what the
// player receives, what it costs, paid out automatically (`auto` 1) and
// offered to organic installs (`naturalOn` non-zero).
#pragma once

#include "engine/json/JsonMapping.h"

struct BCashModel {
    int id = 0;
    int cashId = 0;
    int cashType = 0;
    double cashAmount = 0;
    double cost = 0;
    int auto_ = 0;  // "auto" on the wire, a keyword here
    int naturalOn = 0;

    ENGINE_JSON_DETAIL_RECORD_HEADER(BCashModel)
    template <class Self, class Visitor>
    static void engineJsonVisit(Self& self, Visitor& visit) {
        visit(std::string_view("id"), self.id);
        visit(std::string_view("cashId"), self.cashId);
        visit(std::string_view("cashType"), self.cashType);
        visit(std::string_view("cashAmount"), self.cashAmount);
        visit(std::string_view("cost"), self.cost);
        visit(std::string_view("auto"), self.auto_);
        visit(std::string_view("naturalOn"), self.naturalOn);
    }
};
