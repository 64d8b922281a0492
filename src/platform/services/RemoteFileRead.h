#pragma once
// The embedded records' read (file:// endpoints), shared by every network transport: the whole
// file, at most the fetch's size cap, as a reply whose record is the child at the fetch's path.
// Blocking, but small and local.

#include "platform/services/RemoteBackend.h"

namespace engine {

RemoteReply ReadRemoteFile(const RemoteFetch& fetch);

}  // namespace engine
