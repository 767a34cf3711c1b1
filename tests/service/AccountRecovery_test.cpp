// Password recovery by either method and the reset it allows: once, within 15 minutes.

#include <gtest/gtest.h>

#include <string>

#include "service/support/ServiceFixture.hpp"

namespace {

using namespace servicetest;

// Drives the recovery of an account through its three requests: begin tells which method the
// account has and what to choose from, end checks the answers, and reset sets a new password. The
// method follows from the answer given at registration: one found among the question's choices
// leads to method 1, another to method 2. A successful end opens the way for one reset of that
// player, which is why the tests call byQuestion or byThreeAnswers before reset. Time comes from
// the fixture's clock, so expiry and locks are reached by advancing it.
class RecoveryTest : public ServiceFixture {
protected:
    Records::RecoverProcessBeginData begin(const std::string& name) {
        return postRead<Records::RecoverProcessBeginData>("/user/recover/begin", {{"us", name}});
    }
    // Method 1: the position of the question, counted from 1, and the text of the chosen answer.
    Records::RecoverProcessEndData byQuestion(const std::string& name, const std::string& position,
                                              const std::string& answer) {
        return postRead<Records::RecoverProcessEndData>("/user/recover/end",
                                                        {{"us", name}, {"tq", "1"}, {"qs", position}, {"aw", answer}});
    }
    // Method 2: three ids picked from the lists a1, a2 and a3 that begin returned, for the age,
    // the question and the year.
    Records::RecoverProcessEndData byThreeAnswers(const std::string& name, const std::string& age,
                                                  const std::string& question, const std::string& year) {
        return postRead<Records::RecoverProcessEndData>(
            "/user/recover/end", {{"us", name}, {"tq", "2"}, {"a1", age}, {"a2", question}, {"a3", year}});
    }
    Records::PasswordResetData reset(const std::string& id, const std::string& a, const std::string& b) {
        return postRead<Records::PasswordResetData>("/user/reset", {{"pi", id}, {"psa", a}, {"psb", b}});
    }
};

TEST_F(RecoveryTest, AnAnswerAmongTheChoicesRecoversByPickingItAgain) {
    // Question 3 (a pet's name) offers "Luna" among its choices.
    const std::string id = registerPlayer("mia", "sesamo42", "3", "  luna ");
    // The name is typed in other letters than at registration and must still find the account.
    const auto started = begin("MIA");
    EXPECT_EQ(started.s, 800);
    EXPECT_EQ(started.m, "RECOVER_OK");
    ASSERT_EQ(started.tq, 1);
    ASSERT_EQ(started.qs.size(), 4u);
    EXPECT_EQ(started.qs[2].question, "¿Qué nombre le pondrías a tu mascota?");
    const auto& choices = started.n3;
    // The answer was registered as "  luna ", yet it must be matched to the choice "Luna"
    // regardless of spaces and case; otherwise the account would have fallen to method 2.
    const auto luna = std::find_if(choices.begin(), choices.end(), [](const auto& a) { return a.answer == "Luna"; });
    ASSERT_NE(luna, choices.end());
    EXPECT_EQ(luna->status, "1");
    EXPECT_FALSE(started.n1.empty());
    EXPECT_TRUE(started.a1.empty());

    EXPECT_EQ(byQuestion("mia", "2", "Luna").s, 807);  // the right answer to another question
    EXPECT_EQ(byQuestion("mia", "3", "Lola").s, 807);
    const auto proven = byQuestion("mia", "3", "Luna");
    EXPECT_EQ(proven.s, 800);
    ASSERT_TRUE(proven.player_data);
    EXPECT_EQ(proven.player_data->id, id);
    // The player's data comes back with the password field left empty.
    EXPECT_EQ(proven.player_data->password, "");
}

TEST_F(RecoveryTest, AnAnswerOfTheChildsOwnRecoversByWhatTheServiceKeeps) {
    // "Zorro Plateado" is none of the choices of question 2, so this account recovers by age,
    // question and year instead.
    const std::string id = registerPlayer("leo", "sesamo42", "2", "Zorro Plateado", "21");
    const auto started = begin("leo");
    ASSERT_EQ(started.s, 800);
    ASSERT_EQ(started.tq, 2);
    EXPECT_TRUE(started.qs.empty());
    // The parameter is named id_ so that it does not hide the player's id declared above.
    const auto has = [](const std::vector<Records::AnswerData>& list, const std::string& id_) {
        return std::any_of(list.begin(), list.end(), [&](const auto& a) { return a.id == id_; });
    };
    EXPECT_TRUE(has(started.a1, "18"));  // 21 is among "18+"
    EXPECT_FALSE(has(started.a1, "21"));
    EXPECT_TRUE(has(started.a2, "2"));
    EXPECT_TRUE(has(started.a3, "2027"));  // the clock's year, the account's

    // Age and question are right here and only the year is wrong, so a single miss is enough to
    // refuse.
    EXPECT_EQ(byThreeAnswers("leo", "18", "2", "2026").s, 807);
    EXPECT_EQ(byQuestion("leo", "2", "Zorro Plateado").s, 807);  // not this account's method
    // Spaces around the ids are ignored: " 18" and "2 " count as "18" and "2".
    const auto proven = byThreeAnswers("leo", " 18", "2 ", "2027");
    EXPECT_EQ(proven.s, 800);
    EXPECT_EQ(proven.player_data->id, id);
}

TEST_F(RecoveryTest, EachStepAnswersTheCodesOfItsFamily) {
    registerPlayer("mia", "sesamo42", "3", "Luna");
    EXPECT_EQ(begin("nadie").s, 806);
    EXPECT_EQ(begin("nadie").m, "USER_NOT_FOUND");
    EXPECT_EQ(postRead<Records::RecoverProcessBeginData>("/user/recover/begin", {}).s, 802);
    // Each row but the last lacks one thing or has it wrong, so its code can be put down to that
    // one cause. A missing user answers 802, a missing or unknown method or an incomplete set of
    // answers 805, and a name without an account 806. The last row shows that the same fields
    // succeed when complete, with the answer in capitals.
    const struct {
        const char* name;
        Fields fields;
        int code;
    } ends[] = {
        {"no user", {{"tq", "1"}, {"qs", "3"}, {"aw", "Luna"}}, 802},
        {"no method", {{"us", "mia"}, {"qs", "3"}, {"aw", "Luna"}}, 805},
        {"a method there is not", {{"us", "mia"}, {"tq", "3"}, {"qs", "3"}, {"aw", "Luna"}}, 805},
        {"method 1 without its answer", {{"us", "mia"}, {"tq", "1"}, {"qs", "3"}}, 805},
        {"method 2 without its third", {{"us", "mia"}, {"tq", "2"}, {"a1", "9"}, {"a2", "3"}}, 805},
        {"a user nobody is", {{"us", "nadie"}, {"tq", "1"}, {"qs", "3"}, {"aw", "Luna"}}, 806},
        {"right", {{"us", "mia"}, {"tq", "1"}, {"qs", "3"}, {"aw", "LUNA"}}, 800},
    };
    for (const auto& c : ends)
        EXPECT_EQ(postRead<Records::RecoverProcessEndData>("/user/recover/end", c.fields).s, c.code) << c.name;
}

TEST_F(RecoveryTest, AnswersWithQuotesSqlAndFourByteLettersAreComparedFolded) {
    const std::string odd = "O'Brien\"); DROP TABLE players;-- 🐾";
    // The odd text must be among the choices before the player registers, since it is the match at
    // registration that gives the account method 1.
    editContent([&](boost::json::object& o) {
        o["questions"].as_array()[2].as_object()["choices"].as_array().emplace_back(odd);
    });
    registerPlayer("kai", "sesamo42", "3", "  o'brien\"); drop table players;-- 🐾");
    const auto started = begin("kai");
    ASSERT_EQ(started.tq, 1);
    // The choice was appended to the content's list, so it is expected last.
    EXPECT_EQ(started.n3.back().answer, odd);
    EXPECT_EQ(byQuestion("kai", "3", odd).s, 800);
}

TEST_F(RecoveryTest, AResetNeedsARecoveryEndedWellWithinFifteenMinutesAndTakesItOnce) {
    const std::string id = registerPlayer("mia", "sesamo42", "3", "Luna");
    // No recovery has ended yet, so the id alone must not be enough. The login after it shows that
    // the old password is untouched.
    EXPECT_EQ(reset(id, "nueva123", "nueva123").s, 901);  // anyone may know an id
    EXPECT_EQ(login("mia", "sesamo42").s, 200);

    ASSERT_EQ(byQuestion("mia", "3", "Luna").s, 800);
    // Two passwords that differ answer 902, while two empty ones, though equal, answer 901 as
    // missing data does.
    EXPECT_EQ(reset(id, "nueva123", "nueva124").s, 902);
    EXPECT_EQ(reset(id, "nueva123", "nueva124").m, "NEW_PASSWORDS_DO_NOT_MATCH");
    EXPECT_EQ(reset(id, "", "").s, 901);
    EXPECT_EQ(postRead<Records::PasswordResetData>("/user/reset", {{"psa", "a"}, {"psb", "a"}}).s, 901);
    const auto done = reset(id, "nueva123", "nueva123");  // the ticket outlived the mistakes
    EXPECT_EQ(done.s, 900);
    EXPECT_EQ(done.m, "PASSWORD_RESET_OK");
    EXPECT_EQ(login("mia", "nueva123").s, 200);
    EXPECT_EQ(login("mia", "sesamo42").s, 203);
    EXPECT_EQ(reset(id, "otra4567", "otra4567").s, 901);  // once

    ASSERT_EQ(byQuestion("mia", "3", "Luna").s, 800);
    // Exactly 900 seconds after the recovery is already too late, so the permission holds for less
    // than 15 minutes and not up to and including them.
    clock.advance(15 * 60);
    EXPECT_EQ(reset(id, "otra4567", "otra4567").s, 901);
    // The refused reset must leave the password from the first reset in force.
    EXPECT_EQ(login("mia", "nueva123").s, 200);
    EXPECT_TRUE(logged("password reset refused"));
}

TEST_F(RecoveryTest, WrongAnswersCountTowardsTheLockAsWrongPasswordsDo) {
    registerPlayer("mia", "sesamo42", "3", "Luna");
    // Three wrong passwords and two wrong answers make the five failures that lock the account, so
    // neither way gives a fresh set of tries.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(login("mia", "wrong").s, 203);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(byQuestion("mia", "3", "Lola").s, 807);
    EXPECT_EQ(login("mia", "sesamo42").s, 201);
    // The lock shows differently by request: login answers 201, begin 801, and end the same 807 as
    // a wrong answer.
    EXPECT_EQ(begin("mia").s, 801);
    EXPECT_EQ(byQuestion("mia", "3", "Luna").s, 807);  // even the right answer, while locked
    // The clock has not moved since the last failure, so 900 seconds end the lock exactly.
    clock.advance(15 * 60);
    EXPECT_EQ(byQuestion("mia", "3", "Luna").s, 800);
}

}  // namespace
