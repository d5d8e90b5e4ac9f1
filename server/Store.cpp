#include "server/Store.h"

#include "server/PostgresStore.h"
#include "server/SqliteStore.h"

namespace morvelith::server {

std::unique_ptr<Store> Store::Open(const std::string& location, int pgPool) {
    if (location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresStore>(location, pgPool);
    return std::make_unique<SqliteStore>(location);
}

}  // namespace morvelith::server
