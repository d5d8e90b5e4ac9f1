#pragma once
// The studio's dashboard at /dashboard: a page, its style and its script,
// served from the server itself (nothing from another origin, and the
// Content-Security-Policy says so), over a read-only JSON API under
// /dashboard/api/:
//   overview  events per hour of the chosen names, runs per day (from the
//             report logins), ad impressions and revenue per day, claims
//             and payouts per day (from the order table, when there is one)
//   events    the last events, by name and by player
//   players   players with their balances and their orders' steps
//   errors    the latest error reports
// Everything players sent (event names, parameters, error texts) is data
// to the page, put in as text. No device id, account, address or phone
// number is shown: short hashes and player ids. Loopback clients only (behind a
// balancer: the client its PROXY line names), asking for a loopback name (a
// site whose name is made to resolve here must not read it): the studio
// reads it on the server's machine or through a tunnel.
#include "server/routes/Route.h"
#include "server/routes/ServerCall.h"

namespace morvelith::server::dashboard {

HttpReply Page(ServerCall& call);   // /dashboard and its style and script
HttpReply Overview(ServerCall& call);
HttpReply Events(ServerCall& call);
HttpReply Players(ServerCall& call);
HttpReply Errors(ServerCall& call);

}  // namespace morvelith::server::dashboard
