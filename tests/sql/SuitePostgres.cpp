/*
 * Holds the suite's shared PostgreSQL server.
 */
#include "SqlTestSupport.h"

PostgresServer& SuitePostgres() {
    // A function-local static: made on the first call and destroyed at program exit.
    static PostgresServer server;
    return server;
}
