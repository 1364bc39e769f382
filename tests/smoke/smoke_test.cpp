// Proves that every third-party library of the build is found, compiles and links.
#include <boost/asio.hpp>
#include <boost/beast/http.hpp>
#include <btBulletDynamicsCommon.h>
#include <CLI/CLI.hpp>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <SDL.h>
#include <SDL_ttf.h>
#include <sodium.h>
#include <sqlite3.h>

TEST(Toolchain, LibrariesLinkAndStart) {
    // sodium_init returns 0 on first use, 1 if already initialised and -1 on failure.
    EXPECT_GE(sodium_init(), 0);
    EXPECT_EQ(nlohmann::json::parse(R"({"a":1})")["a"], 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_close(db);
    boost::asio::io_context io;
    // With no work queued, poll returns at once having run 0 handlers.
    EXPECT_EQ(io.poll(), 0u);
    // Constructing the object is enough to need Bullet's compiled code.
    btDefaultCollisionConfiguration config;
    EXPECT_NE(curl_version(), nullptr);
    EXPECT_EQ(TTF_Init(), 0);
    TTF_Quit();
    CLI::App app{"smoke"};
    // An empty argument list must parse, since no option is required.
    EXPECT_NO_THROW(app.parse(std::vector<std::string>{}));
}
