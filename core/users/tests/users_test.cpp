#include <gtest/gtest.h>
#include <time.h>

#include "core/users/stored_password.h"
#include "core/users/user_file.h"
#include "testing/temp_data_folder.h"

namespace {

using core::MakeStoredPassword;
using core::StoredPasswordMatches;

TEST(StoredPassword, MatchesOnlyTheExactPasswordItWasMadeFrom) {
    struct Case {
        std::string password;
        std::vector<std::string> others;
    } cases[] = {
        {"demo", {"Demo", "demo ", " demo", "dem", "demo1", ""}},
        {"", {" ", "a"}},
        {"  two  ", {"two", "  two"}},
        {"8chars!!", {"8chars!"}},
        {std::string("caf\xE9"), {"cafe", "caf\xC3\xA9"}}, // Windows-1252 bytes as they are
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("password '" + c.password + "'");
        const std::string stored = MakeStoredPassword(c.password);
        EXPECT_TRUE(StoredPasswordMatches(stored, c.password));
        for (const auto& other : c.others)
            EXPECT_FALSE(StoredPasswordMatches(stored, other)) << other;
    }
}

TEST(StoredPassword, IsSaltedOneWayAndFitsAUserFileField) {
    const std::string a = MakeStoredPassword("demo");
    const std::string b = MakeStoredPassword("demo");
    EXPECT_NE(a, b);
    for (const auto& stored : {a, b}) {
        EXPECT_EQ(stored.find_first_of(":\r\n"), std::string::npos) << stored;
        EXPECT_EQ(stored.find("demo"), std::string::npos) << stored;
    }
    // Read back from a file line, the stored form still checks.
    const auto lines = core::ParseUserFile(core::UserFileLine("AD", a, 1));
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_TRUE(lines[0].storedPassword);
    EXPECT_TRUE(StoredPasswordMatches(*lines[0].storedPassword, "demo"));
}

TEST(StoredPassword, ATextThatIsNoStoredFormMatchesNothing) {
    const std::string good = MakeStoredPassword("demo");
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t end = good.find('$', start);
        parts.push_back(good.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    ASSERT_EQ(parts.size(), 4u);
    const std::string& salt = parts[2];
    const std::string& key = parts[3];
    const std::string cases[] = {
        "",
        "demo",                                         // a password in the clear
        good.substr(0, good.size() - 4),                // a cut key
        "pbkdf2-sha1$3000$" + salt + "$" + key,         // another scheme
        "pbkdf2-sha256$0$" + salt + "$" + key,          // no rounds
        "pbkdf2-sha256$999999999$" + salt + "$" + key,  // a cost that would stall the login
        "pbkdf2-sha256$x$" + salt + "$" + key,          // rounds that are no number
        "pbkdf2-sha256$3000$" + salt + "$" + key + "$", // a field too many
        "pbkdf2-sha256$3000$!!!$" + key,                // a salt that is no base64
        "pbkdf2-sha256$3000$$" + key,                   // no salt
    };
    for (const auto& stored : cases) {
        EXPECT_FALSE(StoredPasswordMatches(stored, "demo")) << stored;
        EXPECT_FALSE(StoredPasswordMatches(stored, "")) << stored;
    }
}

// Processor time of this thread, so that other tests running beside this one do not count.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

TEST(StoredPassword, FiftyUsersAreCheckedWellUnderASecond) {
    std::vector<std::string> stored;
    for (int i = 0; i < 50; ++i)
        stored.push_back(MakeStoredPassword("user" + std::to_string(i)));
    // The login's cost is the digest rounds each stored form names ("scheme$rounds$salt$key"):
    // 200,000 in all for fifty users stays well under a second on a modest machine. Counted, not
    // timed, so a busy machine cannot fail it.
    long rounds = 0;
    for (const auto& s : stored) {
        const auto first = s.find('$');
        ASSERT_NE(first, std::string::npos) << s;
        rounds += std::stol(s.substr(first + 1, s.find('$', first + 1) - first - 1));
    }
    EXPECT_LE(rounds, 200'000);
    const double start = ThreadSeconds();
    int matches = 0;
    for (const auto& s : stored)
        matches += StoredPasswordMatches(s, "nobody") ? 1 : 0;
    EXPECT_EQ(matches, 0);
    // Only a check that works far beyond the rounds named would take this long, even with every
    // core of the machine shared.
    EXPECT_LT(ThreadSeconds() - start, 3.0);
}

TEST(UserFile, SplitsLinesAndFieldsAsTheLoginReadsThem) {
    const auto lines = core::ParseUserFile("AD:pw1: 1\r\n"
                                           "no colon here\r\n"
                                           "\r\n"
                                           "B :pw2: 3\n"
                                           "  :pw3: 2\r\n"
                                           "CC:only one colon\r\n"
                                           "DD:a:b:c\r\n"
                                           "EE:: 5"); // the last line without its end
    struct Want {
        std::string id;
        std::optional<std::string> stored;
        std::string level;
    } want[] = {{"AD", "pw1", " 1"},      {"B ", "pw2", " 3"}, {"  ", "pw3", " 2"},
                {"CC", std::nullopt, ""}, {"DD", "a", "b:c"},  {"EE", "", " 5"}};
    ASSERT_EQ(lines.size(), std::size(want));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].id, want[i].id);
        EXPECT_EQ(lines[i].storedPassword, want[i].stored);
        EXPECT_EQ(lines[i].levelText, want[i].level);
    }
}

TEST(UserFile, IsFoundWhateverItsCaseAndMissingIsNotEmpty) {
    testing_support::TempDataFolder folder;
    EXPECT_FALSE(core::ReadUserFile(folder.prefix()));
    folder.writeFile("USER.TXT", "");
    const auto empty = core::ReadUserFile(folder.prefix());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    folder.writeFile("USER.TXT", core::UserFileLine("A ", "x", 4));
    const auto one = core::ReadUserFile(folder.prefix());
    ASSERT_TRUE(one && one->size() == 1);
    EXPECT_EQ((*one)[0].id, "A ");
    EXPECT_EQ((*one)[0].levelText, " 4");
    EXPECT_EQ(folder.readFile("USER.TXT"), "A :x: 4\r\n");
}

// What the users editor saves: the stored file with the editor's changes since its list was read,
// user by ID.
TEST(UserFile, AnEditorsChangesGoIntoTheFileAsItNowStandsUserByUser) {
    using E = core::UserFileEntry;
    using L = std::vector<E>;
    const E a{"A ", "pa", 1}, b{"B ", "pb", 2}, c{"C ", "pc", 3}, b2{"B ", "pb2", 4}, d{"D ", "pd", 5},
        x{"X ", "px", 2};
    struct Case {
        const char* what;
        L loaded, edited, stored, merged;
    } cases[] = {
        {"nothing changed: the file as it stands", {a, b}, {a, b}, {b, c}, {b, c}},
        {"added at the end, after another desk's", {a}, {a, d}, {a, c}, {a, c, d}},
        {"removed, another desk's change kept",
         {a, b, c},
         {a, c},
         {a, b, {"C ", "pc", 5}},
         {a, {"C ", "pc", 5}}},
        {"replaced in its place", {a, b, c}, {a, c, b2}, {a, b, c}, {a, b2, c}},
        {"both changed one user: this save's", {a, b}, {a, b2}, {a, x, {"B ", "other", 1}}, {a, x, b2}},
        {"removed here, gone there too", {a, b}, {a}, {a}, {a}},
        {"a repeated ID is one user", {a, b}, {a, b, {"B ", "pz", 3}}, {b, a}, {b, {"B ", "pz", 3}, a}},
        {"one entry of a repeated ID removed", {b, a, b2}, {b, a}, {b, a, b2, d}, {b, a, d}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(core::MergeUserEdits(k.loaded, k.edited, k.stored), k.merged) << k.what;
}

} // namespace
