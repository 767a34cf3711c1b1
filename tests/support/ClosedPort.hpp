#pragma once
// A port on 127.0.0.1 where nothing listens, for the whole run: the process keeps it bound
// without listening, so no other test's server can take it over and every connection to it is
// refused at once.

namespace testsupport {

int closedPort();

}  // namespace testsupport
