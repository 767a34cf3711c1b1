/*
 * Answers the account forms: sign-in, registration, the two steps of recovery and the password
 * reset. Each method checks its form first, then looks the player up by folded name or id, and
 * returns a record whose code tells the client the outcome. Sign-in and the second recovery step
 * run their hash checks between begin and settle of the shared limits. A proven recovery leaves a
 * ticket row, and that ticket is what reset needs and uses up. Registration decides which of two
 * recovery methods an account has, and both recovery steps follow that stored choice.
 */
#include "service/Accounts.hpp"

#include <chrono>

#include "companion/protocol/ServiceMessageKeys.hpp"
#include "companion/protocol/WholeNumber.hpp"
#include "service/ResultRecord.hpp"
#include "service/Secrets.hpp"
#include "service/TextFolding.hpp"

namespace service {

namespace {

using Records = Accounts::Records;
using Orvex::Framework::Utils::ReadLongWholeNumber;
using Orvex::Framework::Utils::ReadWholeNumber;
using Verdict = AbuseLimits::Verdict;

// The order is shared by three places: the column numbers in Account::of, the values of the INSERT
// in registration, and this list. Change them together. The INSERT adds name_key as a ninth
// column.
constexpr const char* kAccountColumns =
    "id, username, password_hash, age, question_id, answer_hash, recovery_method, privacy_accepted_at";

// The user name of a form, none when it is missing or longer than any account's.
std::optional<std::string_view> userNameOf(const UrlEncodedForm& form) {
    // The length is counted in bytes, so a name with accented letters reaches the limit sooner
    // than its letter count suggests.
    const auto name = form.filled("us");
    if (!name || name->size() > Accounts::kLongestName) return std::nullopt;
    return name;
}

// For refused attempts only: any verdict other than AccountLocked is worded as an address limit.
// The account is logged by its id, since that is what the attempt holds, not by user name.
std::string refusalLine(const char* what, const AbuseLimits::Attempt& attempt) {
    return std::string(what) + " refused: " +
           (attempt.verdict == Verdict::AccountLocked ? "account " + attempt.account + " locked"
                                                      : "too many failures from " + attempt.address);
}

// The year in UTC. Rounding down to whole days keeps times before 1970 right: -1 falls on the last
// day of 1969, where cutting towards zero would give 1970.
int yearOf(std::int64_t secondsSince1970) {
    using namespace std::chrono;
    const year_month_day date{floor<days>(sys_seconds{seconds{secondsSince1970}})};
    return static_cast<int>(date.year());
}

// A missing field reads as an empty string, so it can be compared without a check of its own.
std::string trimmedField(const UrlEncodedForm& form, std::string_view name) {
    return TextFolding::trimmed(form.field(name).value_or(""));
}

}  // namespace

// One row of players as the methods here use it. The two hashes stay inside the service; player()
// picks what may leave it.
struct Accounts::Account {
    std::int64_t id = 0;
    std::string username;
    std::string passwordHash;
    std::int64_t age = 0;
    std::string questionId;
    std::string answerHash;
    std::int64_t recoveryMethod = 0;
    std::int64_t privacyAcceptedAt = 0;

    static Account of(const SqlRow& row) {
        return {row.integer(0), row.text(1), row.text(2),    row.integer(3),
                row.text(4),    row.text(5), row.integer(6), row.integer(7)};
    }
    // The name under which the limits count this account. Being the id, it is the same however the
    // user name was typed.
    std::string subject() const { return std::to_string(id); }
    // What the client is told of the account: never a password, not even its hash.
    Records::PlayerData player() const {
        Records::PlayerData out(std::to_string(id), username);
        out.edad = std::to_string(age);
        out.status = "1";
        return out;
    }
};

// limits_ keeps references to the database and the clock, so both must outlive this object.
Accounts::Accounts(Database& database, const Clock& clock, ServiceLog& log, Settings settings)
    : database_(database),
      clock_(clock),
      log_(log),
      settings_(settings),
      hasher_(settings.hashCost),
      limits_(database, clock, settings.limits) {
    Secrets::initialize();
}

// Finds the account whatever spelling folds to the same key. Registration stores name_key with the
// same folding, so a change to the folding would leave existing players unfound until their keys
// are rewritten.
std::optional<Accounts::Account> Accounts::byName(std::string_view userName) {
    const std::string key = TextFolding::folded(userName);
    const SqlRows rows = database_.read([&](SqlTransaction& tx) {
        return tx.run(std::string("SELECT ") + kAccountColumns + " FROM players WHERE name_key = ?", {key});
    });
    if (rows.empty()) return std::nullopt;
    return Account::of(rows.front());
}

// Missing fields, an unknown name and a wrong password all answer NotEnoughData, so the code does
// not tell which it was. Only a refusal by the limits answers BlockedUser.
Records::UserLoginData Accounts::login(const UrlEncodedForm& form, std::string_view address) {
    using Code = Records::EUserSessionResult;
    const auto userName = userNameOf(form);
    const auto password = form.field("ps");
    if (!userName || !password || password->empty() || password->size() > kLongestPassword)
        return resultRecord<Records::UserLoginData>(Code::NotEnoughData);

    const std::optional<Account> account = byName(*userName);
    // An unknown name passes an empty account, so its failure counts against the address alone. If
    // anything below throws before settle, the attempt stays counted as failed.
    const AbuseLimits::Attempt attempt = limits_.begin(account ? account->subject() : "", address);
    if (attempt.verdict != Verdict::Allowed) {
        log_.write(refusalLine("login", attempt));
        return resultRecord<Records::UserLoginData>(Code::BlockedUser);
    }
    bool accepted = false;
    // An unknown name goes through the hasher too, and accepted stays false.
    if (account)
        accepted = hasher_.verify(account->passwordHash, *password);
    else
        hasher_.verifyNothing(*password);
    limits_.settle(attempt, accepted);
    if (!accepted) return resultRecord<Records::UserLoginData>(Code::NotEnoughData);

    // accepted can only be true with an account, so it may be dereferenced from here on. This is
    // the moment to renew an outdated hash, because the plain password is at hand only while the
    // player signs in.
    if (hasher_.needsRehash(account->passwordHash)) {
        // Hashed before the write transaction opens, so the transaction does not last as long as
        // the hashing.
        const std::string stronger = hasher_.hash(*password);
        database_.write([&](SqlTransaction& tx) {
            tx.run("UPDATE players SET password_hash = ? WHERE id = ?", {stronger, account->id});
        });
    }
    auto answer = resultRecord<Records::UserLoginData>(Code::Ok);
    answer.player_data = account->player();
    return answer;
}

// Checks run from cheap to costly: the form, the content's ranges, the name, and only then the two
// hashes. The database has the last word on whether the name is free.
Records::UserRegistrationData Accounts::registration(const UrlEncodedForm& form, const Content& content) {
    using Code = Records::EUserRegistrationResult;
    const auto userName = userNameOf(form);
    const auto passwordA = form.field("psa");
    const auto passwordB = form.field("psb");
    const auto answer = form.filled("aw");
    const auto question = ReadWholeNumber(form.field("qs").value_or(""));
    const auto age = ReadWholeNumber(form.field("ed").value_or(""));
    // Consent must be exactly the text True; a missing field or any other spelling counts as no
    // consent.
    const bool consented = form.field("pp") == "True";
    if (!userName || !passwordA || !passwordB || passwordA->empty() || !answer || !question || !age || !consented ||
        passwordA->size() > kLongestPassword || answer->size() > kLongestAnswer)
        return resultRecord<Records::UserRegistrationData>(Code::NotEnoughData);
    if (*passwordA != *passwordB) return resultRecord<Records::UserRegistrationData>(Code::NoMatchingPasswords);
    const auto& questions = content.questions();
    // The question number counts from 1 through all questions, also those not in use, and the
    // range is tested before it serves as an index. provesMethod1 counts differently: if the
    // second of three questions is out of use, the third is 3 here but 2 there.
    if (*question < 1 || static_cast<std::size_t>(*question) > questions.size() ||
        !questions[static_cast<std::size_t>(*question) - 1].inUse || *age < content.youngestAge() || *age > kOldestAge)
        return resultRecord<Records::UserRegistrationData>(Code::NotEnoughData);
    const Content::Question& chosen = questions[static_cast<std::size_t>(*question) - 1];
    // Spares the hashing for a name already taken. It does not reserve the name; a registration
    // running beside this one can still win it before the INSERT.
    if (byName(*userName)) return resultRecord<Records::UserRegistrationData>(Code::UserAlreadyExists);

    const std::string foldedAnswer = TextFolding::folded(*answer);
    // Method 1 is for an answer that matches one of the question's choices, since recovery can
    // then offer it in a list. An answer in the player's own words gets method 2, which asks for
    // age, question and year instead.
    std::int64_t method = 2;
    for (const std::string& choice : chosen.choices)
        if (TextFolding::folded(choice) == foldedAnswer) method = 1;
    // The id 0 is replaced in the loop below. The answer is hashed in folded form, so recovery
    // must fold before verifying; the password is hashed exactly as typed.
    Account account{0,
                    std::string(*userName),
                    hasher_.hash(*passwordA),
                    *age,
                    chosen.id,
                    hasher_.hash(foldedAnswer),
                    method,
                    clock_.now()};
    try {
        for (;;) {
            // Each round draws a new id, so a clash of ids cures itself, while a clash of names
            // ends the loop below.
            account.id = Secrets::randomId();
            // A conflict inserts nothing and so returns no row. That empty result covers a taken
            // id and a taken name alike, which is why the name is looked up again afterwards.
            const bool stored = database_.write([&](SqlTransaction& tx) {
                return !tx.run(std::string("INSERT INTO players (") + kAccountColumns +
                                   ", name_key) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING RETURNING id",
                               {account.id, account.username, account.passwordHash, account.age, account.questionId,
                                account.answerHash, account.recoveryMethod, account.privacyAcceptedAt,
                                TextFolding::folded(account.username)})
                            .empty();
            });
            if (stored) break;
            // Taken by a registration that ran beside this one, or (rarely) an id already drawn.
            if (byName(*userName)) return resultRecord<Records::UserRegistrationData>(Code::UserAlreadyExists);
        }
    } catch (const DatabaseError& e) {
        // The database's own message goes to the log only; the client gets just the code.
        log_.write(std::string("registration failed: ") + e.what());
        return resultRecord<Records::UserRegistrationData>(Code::CapturingError);
    }
    log_.write("registered account " + account.subject() + " (recovery method " + std::to_string(method) + ")");
    auto out = resultRecord<Records::UserRegistrationData>(Code::Ok);
    out.player_data = account.player();
    return out;
}

// Hands the client the lists to choose from for the account's recovery method. Nothing is proven
// here, and a known name adds no attempt to the limits.
Records::RecoverProcessBeginData Accounts::recoverBegin(const UrlEncodedForm& form, const Content& content,
                                                        std::string_view address) {
    using Code = Records::ERecoverProcessResult;
    const auto userName = userNameOf(form);
    if (!userName) return resultRecord<Records::RecoverProcessBeginData>(Code::MissingUser);
    // Refused before the name is looked at, so that known and unknown names answer alike.
    if (limits_.addressLimited(address)) {
        log_.write(std::string("recovery refused: too many failures from ") + std::string(address));
        return resultRecord<Records::RecoverProcessBeginData>(Code::NotEnoughData);
    }
    const std::optional<Account> account = byName(*userName);
    if (!account) {
        // Each unknown name counts against the address, so trying many names ends at the limit
        // checked above.
        limits_.fail(address);
        return resultRecord<Records::RecoverProcessBeginData>(Code::NonExistingUser);
    }
    if (limits_.accountLocked(account->subject())) {
        log_.write("recovery refused: account " + account->subject() + " locked");
        return resultRecord<Records::RecoverProcessBeginData>(Code::NotEnoughData);
    }

    auto out = resultRecord<Records::RecoverProcessBeginData>(Code::Ok);
    const auto entry = [](std::string id, std::string text) {
        return Records::AnswerData{std::move(id), std::move(text), "1"};
    };
    out.tq = static_cast<int>(account->recoveryMethod);
    if (out.tq == 1) {
        // The choices of the first question in use go to n1, those of the second to n2, and so on
        // in the order of qs. There are four lists, so the content may have at most four questions
        // in use.
        std::vector<Records::AnswerData>* lists[] = {&out.n1, &out.n2, &out.n3, &out.n4};
        std::size_t position = 0;
        for (const Content::Question* q : content.questionsInUse()) {
            out.qs.push_back({q->id, q->question, "1"});
            for (std::size_t c = 0; c < q->choices.size(); ++c)
                lists[position]->push_back(entry(std::to_string(c + 1), q->choices[c]));
            ++position;
        }
    } else {
        // With ages 6 to 12 the list holds 6 to 12 and then entry 13, shown as 13+, for everyone
        // older. provesMethod2 must map ages the same way.
        for (int a = content.youngestAge(); a <= content.oldestAge(); ++a)
            out.a1.push_back(entry(std::to_string(a), std::to_string(a)));
        out.a1.push_back(entry(std::to_string(content.oldestAge() + 1), std::to_string(content.oldestAge() + 1) + "+"));
        // All questions are listed, also those no longer in use, because an older account may have
        // chosen one of them.
        for (const Content::Question& q : content.questions()) out.a2.push_back(entry(q.id, q.question));
        // Runs up to the current year, so that the year of any registration from firstYear on can
        // be picked.
        for (int y = content.firstYear(); y <= yearOf(clock_.now()); ++y)
            out.a3.push_back(entry(std::to_string(y), std::to_string(y)));
    }
    return out;
}

bool Accounts::provesMethod1(const Account& account, const UrlEncodedForm& form, const Content& content) const {
    // The position counts from 1 among the questions in use, the order in which recoverBegin sent
    // them. It is turned into a question id before comparing, because the account stores the id.
    const auto position = ReadWholeNumber(form.field("qs").value_or(""));
    const auto inUse = content.questionsInUse();
    const bool rightQuestion = position && *position >= 1 && static_cast<std::size_t>(*position) <= inUse.size() &&
                               inUse[static_cast<std::size_t>(*position) - 1]->id == account.questionId;
    // The hash is checked whatever the question, so the time tells nothing of it.
    const bool rightAnswer = hasher_.verify(account.answerHash, TextFolding::folded(form.field("aw").value_or("")));
    return rightQuestion && rightAnswer;
}

bool Accounts::provesMethod2(const Account& account, const UrlEncodedForm& form, const Content& content) const {
    // Ages above the list share its last entry: with an oldest age of 12, a player of 34 must pick
    // 13, and one of 9 picks 9. The comparison is of text, so 09 would not match 9.
    const std::int64_t ageEntry = std::min<std::int64_t>(account.age, content.oldestAge() + 1);
    // The third answer is the year in which the privacy terms were accepted, which is set at
    // registration.
    return trimmedField(form, "a1") == std::to_string(ageEntry) && trimmedField(form, "a2") == account.questionId &&
           trimmedField(form, "a3") == std::to_string(yearOf(account.privacyAcceptedAt));
}

// The second step: checks the proof and, if it holds, grants a ticket for reset. The name must be
// sent again, since nothing is kept from recoverBegin.
Records::RecoverProcessEndData Accounts::recoverEnd(const UrlEncodedForm& form, const Content& content,
                                                    std::string_view address) {
    using Code = Records::ERecoverProcessResult;
    const auto userName = userNameOf(form);
    if (!userName) return resultRecord<Records::RecoverProcessEndData>(Code::MissingUser);
    const auto method = ReadWholeNumber(form.field("tq").value_or(""));
    // A missing or unreadable method equals neither 1 nor 2, so it ends as incomplete. After this
    // check method surely has a value.
    const bool complete = method == 1   ? form.filled("qs") && form.filled("aw")
                          : method == 2 ? form.filled("a1") && form.filled("a2") && form.filled("a3")
                                        : false;
    if (!complete || form.field("aw").value_or("").size() > kLongestAnswer)
        return resultRecord<Records::RecoverProcessEndData>(Code::MissingParameters);

    const std::optional<Account> account = byName(*userName);
    if (!account) {
        // Once the address is over its limit, an unknown name gets the same WrongAnswer as a
        // refused attempt on a known one.
        const bool limited = limits_.fail(address) != Verdict::Allowed;
        return resultRecord<Records::RecoverProcessEndData>(limited ? Code::WrongAnswer : Code::NonExistingUser);
    }
    const AbuseLimits::Attempt attempt = limits_.begin(account->subject(), address);
    if (attempt.verdict != Verdict::Allowed) {
        log_.write(refusalLine("recovery", attempt));
        return resultRecord<Records::RecoverProcessEndData>(Code::WrongAnswer);
    }
    const bool proven = *method == 1 ? provesMethod1(*account, form, content) : provesMethod2(*account, form, content);
    // The form chooses which proof is checked, but only the method stored with the account counts.
    // A sound proof by the other method is settled as a failure.
    const bool accepted = proven && *method == account->recoveryMethod;
    limits_.settle(attempt, accepted);
    if (!accepted) return resultRecord<Records::RecoverProcessEndData>(Code::WrongAnswer);

    // A player has one ticket at most. Proving again moves its time forward instead of adding a
    // second, so the DELETE in reset removes all there is.
    database_.write([&](SqlTransaction& tx) {
        tx.run(
            "INSERT INTO recovery_tickets (player_id, granted_at) VALUES (?, ?) "
            "ON CONFLICT (player_id) DO UPDATE SET granted_at = excluded.granted_at",
            {account->id, clock_.now()});
    });
    log_.write("recovery of account " + account->subject() + " proven");
    auto out = resultRecord<Records::RecoverProcessEndData>(Code::Ok);
    // The player id sent here is the one reset expects back in pi.
    out.player_data = account->player();
    return out;
}

// Asks for no name or answer: what permits the change is a ticket from recoverEnd that is still
// young enough.
Records::PasswordResetData Accounts::reset(const UrlEncodedForm& form) {
    using Code = Records::EResetPasswordResult;
    const auto id = ReadLongWholeNumber(form.field("pi").value_or(""));
    const auto passwordA = form.field("psa");
    const auto passwordB = form.field("psb");
    if (!id || !passwordA || !passwordB || passwordA->empty() || passwordA->size() > kLongestPassword)
        return resultRecord<Records::PasswordResetData>(Code::MissingParameters);
    if (*passwordA != *passwordB) return resultRecord<Records::PasswordResetData>(Code::NoMatchingPasswords);

    // With a ticket life of 600 seconds and the time at 10000, a ticket granted at 9401 still
    // counts and one from 9400 does not.
    const std::int64_t since = clock_.now() - settings_.recoveryTicketLife;
    const auto ticketed = [&](SqlTransaction& tx) {
        return !tx.run("SELECT 1 FROM recovery_tickets WHERE player_id = ? AND granted_at > ?", {*id, since}).empty();
    };
    // Hashed only for an account that may be reset, then the ticket is taken in the same
    // transaction as the password is changed: a second reset finds none.
    bool reset = database_.read(ticketed);
    if (reset) {
        const std::string hash = hasher_.hash(*passwordA);
        reset = database_.write([&](SqlTransaction& tx) {
            // Asked again inside the write, because another reset may have used the ticket while
            // this one was hashing.
            if (!ticketed(tx)) return false;
            tx.run("DELETE FROM recovery_tickets WHERE player_id = ?", {*id});
            tx.run("UPDATE players SET password_hash = ? WHERE id = ?", {hash, *id});
            return true;
        });
    }
    // An unknown id, an expired ticket and a used one all end here with the same answer.
    if (!reset) {
        log_.write("password reset refused: no recovery of account " + std::to_string(*id) + " in the last minutes");
        return resultRecord<Records::PasswordResetData>(Code::MissingParameters);
    }
    log_.write("password of account " + std::to_string(*id) + " reset");
    return resultRecord<Records::PasswordResetData>(Code::Ok);
}

}  // namespace service
