// The daily tests' loopback server, built into this suite too.
#include "../daily/loopback_server.cpp"
