// Registration and login: every result code of their families, names and passwords kept
// verbatim, the lockout after five failures and the loose limit per address.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "service/support/ServiceFixture.hpp"

namespace {

using namespace servicetest;

// Exercises registration and login through the service's requests, with accounts made by the
// fixture and time taken from its clock. Table tests go through the result codes, and the others
// build up failed logins and look at when a right password is turned away. Failures are counted in
// two places, per account and per address, and the tests keep the two apart by varying the name or
// the address. Because the counts live on within a test, the order of the logins and of the
// clock's steps is part of what is checked.
class AccountsTest : public ServiceFixture {};

// Works on its own copy of the fields: takes out those with the given name, then adds the new
// value at the end. With std::nullopt the field is just left out, which is a different case from
// sending it empty.
Fields with(Fields fields, const std::string& name, const std::optional<std::string>& value) {
    std::erase_if(fields, [&](const auto& f) { return f.first == name; });
    if (value) fields.emplace_back(name, *value);
    return fields;
}

TEST_F(AccountsTest, RegistrationAnswersEachCodeOfItsFamily) {
    // Registered beforehand so that "  TAKEN " has an account to collide with once spaces and case
    // are set aside.
    registerPlayer("taken");
    const Fields good = registrationOf("luna");
    // The rows run in order against one database. "everything right" registers luna, and only
    // because of that does "the same again" answer 301. The refused rows before it must therefore
    // leave no account behind. For the missing password both fields are taken out, so that the
    // case is not one of passwords that differ.
    const struct {
        const char* name;
        Fields fields;
        int code;
        const char* key;
    } cases[] = {
        {"no user name", with(good, "us", std::nullopt), 303, "REGISTER_NOT_ENOUGH_DATA"},
        {"a blank user name", with(good, "us", "   "), 303, "REGISTER_NOT_ENOUGH_DATA"},
        {"a user name too long", with(good, "us", std::string(101, 'a')), 303, "REGISTER_NOT_ENOUGH_DATA"},
        {"no password", with(with(good, "psa", std::nullopt), "psb", std::nullopt), 303, "REGISTER_NOT_ENOUGH_DATA"},
        {"passwords that differ", with(good, "psb", "sesamo43"), 302, "PASSWORDS_DO_NOT_MATCH"},
        {"no question", with(good, "qs", std::nullopt), 303, "REGISTER_NOT_ENOUGH_DATA"},
        {"question 0", with(good, "qs", "0"), 303, "REGISTER_NOT_ENOUGH_DATA"},
        {"question 5 of 4", with(good, "qs", "5"), 303, "REGISTER_NOT_ENOUGH_DATA"},
        {"a question that is no number", with(good, "qs", "tres"), 303, "REGISTER_NOT_ENOUGH_DATA"},
        {"no answer", with(good, "aw", " "), 303, "REGISTER_NOT_ENOUGH_DATA"},
        {"age 3", with(good, "ed", "3"), 303, "REGISTER_NOT_ENOUGH_DATA"},
        {"age 100", with(good, "ed", "100"), 303, "REGISTER_NOT_ENOUGH_DATA"},
        {"an age in words", with(good, "ed", "nueve"), 303, "REGISTER_NOT_ENOUGH_DATA"},
        {"the privacy notice refused", with(good, "pp", "False"), 303, "REGISTER_NOT_ENOUGH_DATA"},
        {"the privacy box missing", with(good, "pp", std::nullopt), 303, "REGISTER_NOT_ENOUGH_DATA"},
        {"a taken name in other letters", with(good, "us", "  TAKEN "), 301, "USER_ALREADY_EXISTS"},
        {"everything right", good, 300, "REGISTER_OK"},
        {"the same again", good, 301, "USER_ALREADY_EXISTS"},
    };
    for (const auto& c : cases) {
        const auto answer = postRead<Records::UserRegistrationData>("/user/register", c.fields);
        EXPECT_EQ(answer.s, c.code) << c.name;
        EXPECT_EQ(answer.m, c.key) << c.name;
        // Player data comes with success alone; a refusal must not carry a record.
        EXPECT_EQ(answer.player_data.has_value(), c.code == 300) << c.name;
    }
}

TEST_F(AccountsTest, LoginAnswersEachCodeOfItsFamilyAndNeverAPassword) {
    const std::string id = registerPlayer("Luna", "sesamo42", "3", "Luna", "9");
    // Only three of the failing rows name Luna, which keeps her account below the five failures
    // that would lock it and turn 203 into 201. An unknown name answers exactly as a wrong
    // password does, so the answer does not tell which names exist.
    const struct {
        const char* name;
        Fields fields;
        int code;
    } cases[] = {
        {"right", {{"us", "Luna"}, {"ps", "sesamo42"}}, 200},
        {"the name in other letters and spaces", {{"us", " lUNA  "}, {"ps", "sesamo42"}}, 200},
        {"a wrong password", {{"us", "Luna"}, {"ps", "Sesamo42"}}, 203},
        {"a name nobody has", {{"us", "Sol"}, {"ps", "sesamo42"}}, 203},
        {"no password", {{"us", "Luna"}}, 203},
        {"an empty password", {{"us", "Luna"}, {"ps", ""}}, 203},
        {"no name", {{"ps", "sesamo42"}}, 203},
    };
    for (const auto& c : cases) {
        const auto answer = postRead<Records::UserLoginData>("/user/session", c.fields);
        EXPECT_EQ(answer.s, c.code) << c.name;
        EXPECT_EQ(answer.m, c.code == 200 ? "LOGIN_OK" : "LOGIN_NOT_ENOUGH_DATA") << c.name;
        ASSERT_EQ(answer.player_data.has_value(), c.code == 200) << c.name;
        if (!answer.player_data) continue;
        EXPECT_EQ(answer.player_data->id, id);
        EXPECT_EQ(answer.player_data->username, "Luna");  // as registered, not as typed now
        EXPECT_EQ(answer.player_data->edad, "9");
        EXPECT_EQ(answer.player_data->password, "");
    }
}

TEST_F(AccountsTest, NamesAndPasswordsWithQuotesSqlAndFourByteLettersAreKeptVerbatim) {
    // With U+0000 too, which a form may carry and PostgreSQL's text cannot hold.
    const std::string nul(1, '\0');
    const std::string name = "Ñandú \"O'Hara\"'); DROP TABLE players;-- 🦕" + nul;
    const std::string password = "p'; DELETE FROM sessions; --\"🔑";
    const std::string id = registerPlayer(name, password);
    const auto answer = login(name, password);
    ASSERT_EQ(answer.s, 200);
    EXPECT_EQ(answer.player_data->username, name);
    EXPECT_EQ(answer.player_data->id, id);
    // Folding has to reach beyond ASCII: "ñANDÚ" must find "Ñandú", and the trailing U+0000 must
    // still be part of the name.
    EXPECT_EQ(login("ñANDÚ \"o'hara\"'); drop table players;-- 🦕" + nul, password).s, 200);
    // The same password without its last letter must fail, which shows that nothing from the
    // four-byte letter on is silently cut off.
    EXPECT_EQ(login(name, "p'; DELETE FROM sessions; --\"").s, 203);
    // The hash, never the password, is what the database holds.
    const auto stored = database->read(
        [](service::SqlTransaction& tx) { return tx.run("SELECT password_hash, answer_hash FROM players"); });
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].text(0).find(password), std::string::npos);
    // rfind with position 0 looks only at the start, so this asks whether the stored text begins
    // with the Argon2id prefix.
    EXPECT_EQ(stored[0].text(0).rfind("$argon2id$", 0), 0u);
}

TEST_F(AccountsTest, FiveFailuresLockTheAccountForFifteenMinutes) {
    registerPlayer("luna");
    registerPlayer("sol");
    // The failures fall at 0, 60, 120, 180 and 240 seconds, and the clock stands at 300 after the
    // loop.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(login("luna", "guess" + std::to_string(i)).s, 203) << i;
        clock.advance(60);
    }
    EXPECT_EQ(login("luna", "sesamo42").s, 201);
    EXPECT_EQ(login("luna", "sesamo42").m, "USER_BLOCKED");
    EXPECT_EQ(login("sol", "sesamo42").s, 200);  // the lock is the account's, not the address's
    EXPECT_TRUE(logged("account"));
    // The lock runs 900 seconds from the failure at 240, so until 1140. Advancing by 839 gives
    // 1139, still locked, and one second more opens it. The refused tries in between do not
    // lengthen the lock.
    clock.advance(15 * 60 - 60 - 1);  // the fifth failure was 60 s ago
    EXPECT_EQ(login("luna", "sesamo42").s, 201);
    clock.advance(1);
    EXPECT_EQ(login("luna", "sesamo42").s, 200);
}

TEST_F(AccountsTest, OnlyFailuresWithinFifteenMinutesCountAndASuccessClearsThem) {
    registerPlayer("luna");
    // One short of the limit, so the account is still open when the clock moves on.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(login("luna", "wrong").s, 203);
    clock.advance(15 * 60);
    EXPECT_EQ(login("luna", "wrong").s, 203);  // the four before are out of the window
    EXPECT_EQ(login("luna", "sesamo42").s, 200);
    // If the success above had not cleared the count, the one failure before it and these four
    // would make five and the last login would be refused.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(login("luna", "wrong").s, 203);
    EXPECT_EQ(login("luna", "sesamo42").s, 200);  // four since the success
}

TEST_F(AccountsTest, AttemptsSentSideBySideCannotPassTheLimit) {
    registerPlayer("luna");
    // Atomic because the guessing threads add to it at the same time.
    std::atomic<int> checked{0};
    std::vector<std::thread> guessers;
    // Twelve wrong guesses run at once against a limit of five. If checking the count and
    // recording a failure were separate steps, several threads could pass the check on the same
    // old count and more than five would get their password compared.
    for (int i = 0; i < 12; ++i)
        guessers.emplace_back([&, i] {
            if (login("luna", "guess" + std::to_string(i)).s == 203) ++checked;
        });
    for (auto& g : guessers) g.join();
    EXPECT_LE(checked.load(), 5);
    // After the threads are joined the account must be locked, so the right password is turned
    // away as well.
    EXPECT_EQ(login("luna", "sesamo42").s, 201);
}

TEST_F(AccountsTest, AClassroomBehindOneAddressSignsInWhileAGuesserIsStopped) {
    const std::string classroom = "198.51.100.7";
    // Registered before any login, so that the failures counted below are those of the logins
    // alone.
    for (int child = 0; child < 30; ++child) registerPlayer("child" + std::to_string(child));
    for (int child = 0; child < 30; ++child) {
        const std::string name = "child" + std::to_string(child);
        // By the end the address has 30 failures, one per account, and no child may be turned away
        // for those of the others.
        EXPECT_EQ(login(name, "sesamo4", classroom).s, 203);  // a first mistyped try each
        EXPECT_EQ(login(name, "sesamo42", classroom).s, 200) << name;
    }

    const std::string guesser = "203.0.113.66";
    // Each try uses another name, so no account reaches five failures and only the count of the
    // address can refuse what follows.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(login("nobody" + std::to_string(i), "x", guesser).s, 203);
    // The password is right and child1 is not locked, so this 201 comes from the address. The next
    // line signs the same child in from the classroom to prove it.
    EXPECT_EQ(login("child1", "sesamo42", guesser).s, 201);
    EXPECT_EQ(login("child1", "sesamo42", classroom).s, 200);
    // The clock stood still through all the tries, so 900 seconds put the whole hundred out of the
    // window at once.
    clock.advance(15 * 60);
    EXPECT_EQ(login("child1", "sesamo42", guesser).s, 200);
}

}  // namespace
