/*
 * Turns the command line into one ServiceOptions value. A first pass takes the options with their
 * values and gathers the remaining words; a second step matches those words against a table of
 * commands and checks the number and form of their arguments. The first problem found ends the
 * parsing and is left as text in `error`, so a caller has to look there before using the other
 * fields. Whatever the line does not mention keeps its default.
 */
#include "service/ServiceOptions.hpp"

#include "companion/protocol/WholeNumber.hpp"

namespace service {

namespace {

// "HOST:PORT", the host of an IPv6 address in brackets; false when it is not one.
bool readEndpoint(std::string_view text, ServiceServer::Endpoint& out) {
    // The last colon parts host from port, so the colons inside an IPv6 address stay with the
    // host: "[::1]:8443" gives the host "::1" and the port 8443. An empty host is refused, while
    // port 0 is accepted. `out` is written only on success.
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string_view host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    const auto port = Orvex::Framework::Utils::ReadWholeNumber(text.substr(colon + 1));
    if (!port || *port < 0 || *port > 65535) return false;
    out = {std::string(host), *port};
    return true;
}

// Digits alone, so a sign or a space is refused before the number is read; the reading then
// refuses what it cannot hold. The check for an empty text is needed because find_first_not_of
// finds nothing wrong in one.
bool isWholeNumber(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos &&
           Orvex::Framework::Utils::ReadLongWholeNumber(text).has_value();
}

}  // namespace

const char* ServiceOptions::helpText() {
    // The defaults named in this text are copies: that of --db, for one, is set by the member
    // `database`, so a change to either has to be made in both.
    return R"(Usage: companion-service [OPTIONS]           serve the companion protocol
       companion-service token add GAME_ID       issue an application token (shown once)
       companion-service token list              the tokens issued, by their first digits
       companion-service token revoke SELECTOR   end a token (its first 8 digits)
       companion-service player export ID        all that is kept of a player, as JSON
       companion-service player delete ID        erase a player with all their sessions and saves
       companion-service guardian add NAME       a parent's account (--teacher: a teacher's), its
                                                 password read from standard input
       companion-service dev-cert DIR            a self-signed cert.pem and key.pem for this machine

Options:
  --db PATH|URL        the SQLite database (default data/companion.sqlite), or a PostgreSQL one
                       shared by several services (postgresql://USER@HOST:PORT/NAME)
  --db-connections N   at most N connections to PostgreSQL (default 16); requests beyond wait
  --content DIR        the content folder (questions, terms, privacy notice, apps)
  --listen HOST:PORT   where the protocol is served (default 127.0.0.1:8443)
  --cert FILE          the certificate (PEM) of HTTPS
  --key FILE           its private key (PEM)
  --pages DIR          the templates and texts of the pages for parents and teachers
  --levels FILE        the game's level table, for the families of fractions of its levels
  --teacher            guardian add: the account is a teacher's
  --plain-http         serve the protocol without TLS: only on a loopback address
  --public HOST:PORT   where the plain-HTTP public site is served (default 127.0.0.1:8080)
  --no-public-site     serve no public site
  --help               this text

Signals: SIGHUP reloads the content folder; SIGTERM and SIGINT stop once the requests in
flight are answered.
)";
}

ServiceOptions ServiceOptions::parse(const std::vector<std::string>& arguments) {
    ServiceOptions options;
    // Words may stand between options: "token --db x.sqlite add 7" leaves "token", "add" and "7"
    // here.
    std::vector<std::string> words;  // the command and its argument, wherever they stand
    for (std::size_t i = 0; i < arguments.size() && options.error.empty(); ++i) {
        const std::string& a = arguments[i];
        // Takes the next argument as the option's value and moves `i` past it, so the loop does
        // not read it again as an option or a word. The value is taken whatever it looks like:
        // "--db --help" names a database "--help" and asks for no help. `a` was bound before the
        // move and still names the option in the messages. At the end of the line it sets the
        // error and returns null.
        const auto value = [&]() -> const std::string* {
            if (i + 1 < arguments.size()) return &arguments[++i];
            options.error = a + " needs a value";
            return nullptr;
        };
        if (!a.starts_with("--")) {
            words.push_back(a);
        } else if (a == "--help") {
            options.help = true;
        } else if (a == "--db") {
            if (const auto* v = value()) options.database = *v;
        } else if (a == "--db-connections") {
            if (const auto* v = value()) {
                const auto n = Orvex::Framework::Utils::ReadWholeNumber(*v);
                // Zero is refused along with texts that are no number, so the limit is at least
                // one connection.
                if (n && *n > 0)
                    options.databaseConnections = static_cast<std::size_t>(*n);
                else
                    options.error = a + " needs a whole number above 0, not \"" + *v + "\"";
            }
        } else if (a == "--content") {
            if (const auto* v = value()) options.content = *v;
        } else if (a == "--cert") {
            if (const auto* v = value()) options.server.certificate = *v;
        } else if (a == "--key") {
            if (const auto* v = value()) options.server.key = *v;
        } else if (a == "--pages") {
            if (const auto* v = value()) options.pages = *v;
        } else if (a == "--levels") {
            if (const auto* v = value()) options.levels = *v;
        } else if (a == "--teacher") {
            options.teacher = true;
        } else if (a == "--plain-http") {
            options.server.plainHttp = true;
        } else if (a == "--no-public-site") {
            // The last of --public and --no-public-site decides, since each simply overwrites what
            // the other left.
            options.server.publicSite.reset();
        } else if (a == "--listen" || a == "--public") {
            ServiceServer::Endpoint endpoint;
            if (const auto* v = value(); v && !readEndpoint(*v, endpoint))
                options.error = a + " needs HOST:PORT, not \"" + *v + "\"";
            else if (a == "--listen")
                options.server.api = endpoint;
            else
                options.server.publicSite = endpoint;
        } else {
            options.error = "unknown option: " + a;
        }
    }
    // Without words the command stays Serve, its default.
    if (!options.error.empty() || words.empty()) return options;

    struct Known {
        const char* group;
        const char* verb;  // null: the command is its group alone
        Command command;
        bool number;  // its argument is a whole number
    };
    // A token's selector, a guardian's name and a folder are free text, so only game and player
    // ids are marked as numbers.
    static const Known kCommands[] = {
        {"token", "add", Command::TokenAdd, true},
        {"token", "list", Command::TokenList, false},
        {"token", "revoke", Command::TokenRevoke, false},
        {"player", "export", Command::PlayerExport, true},
        {"player", "delete", Command::PlayerDelete, true},
        {"guardian", "add", Command::GuardianAdd, false},
        {"dev-cert", nullptr, Command::DevCertificate, false},
    };
    for (const Known& k : kCommands) {
        const std::size_t size = k.verb ? 2 : 1;
        // The size is checked before words[1] is read. A group without its verb, such as "token"
        // alone, matches no row and ends as an unknown command.
        if (words[0] != k.group || (k.verb && (words.size() < 2 || words[1] != k.verb))) continue;
        options.command = k.command;
        const bool takesArgument = k.command != Command::TokenList;
        // The count has to be exact: "token add 7" needs 2 + 1 words, "token list" just 2 and
        // "dev-cert DIR" 1 + 1. A surplus word is thus an error, and words[size] below is sure to
        // exist.
        if (words.size() != size + (takesArgument ? 1 : 0)) {
            options.error =
                std::string("wrong number of arguments for ") + k.group + (k.verb ? std::string(" ") + k.verb : "");
            return options;
        }
        if (takesArgument) options.subject = words[size];
        // The subject stays text even when it has to be a number; here it is only checked.
        if (k.number && !isWholeNumber(options.subject))
            options.error = "the command needs a whole number, not \"" + options.subject + "\"";
        return options;
    }
    options.error = "unknown command: " + words[0];
    return options;
}

}  // namespace service
