// Boost.JSON built from its headers, for the browser build.
#include <boost/json/src.hpp>
