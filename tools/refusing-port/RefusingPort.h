// A loopback port that refuses every connection at once, owned by this process for its life:
// the socket is bound (so nothing else can take the port) but never listens. Games run by the
// tests point at it instead of the shipped server address, which another program may hold.
#pragma once

namespace refusing_port {

// Binds 127.0.0.1 on a free port without listening and keeps the socket open (inherited by
// programs this process starts). The port number, or 0 when no socket could be had.
int Hold();

}  // namespace refusing_port
