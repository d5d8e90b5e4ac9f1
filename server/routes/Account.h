#pragma once
// The login ("/login/v2", regular and B mode) and the catalogue
// ("/init/template"). Both answer for the device's own player whatever id
// the app sends: an id this server never issued, or issued to another
// device since (its store was made anew), would otherwise keep the app from
// ever logging in. Nothing is taken on trust: the device finds only its own
// player.
#include <nlohmann/json.hpp>

#include "server/routes/Player.h"
#include "server/routes/Schema.h"

namespace morvelith::server::account {

extern const Schema kLogin, kLoginReply;
extern const Schema kInitModel, kInitModelReply;

nlohmann::ordered_json Login(StoreSession& s, PlayerCall& c);
// Only the pages of the asked model are sent: the client replaces every page
// present in a reply, so an empty page would wipe one it already holds.
nlohmann::ordered_json InitModel(StoreSession& s, PlayerCall& c);

}  // namespace morvelith::server::account
