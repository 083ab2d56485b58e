#pragma once
#include <QtGlobal>

#include <functional>
#include <memory>

class cxChecks_PingSends;
class cxIcmpResultReceiver;
class cxHostLookupPool;
class cxIcmpTransport;
namespace asio {
class io_context;
}

// What an engine is given by the program that runs it: how its requests travel, whom it
// reports to, how it finds the other engine, and its lookup pool. The engine keeps no other way to reach the rest of the
// program, so that the window and the threads stay out of icmp/.
struct sxEngineLinks
{
    // Hears the tool runs' results by queued calls; none if null.
    cxIcmpResultReceiver* mReportReceiver = nullptr;
    // The engine whose requests carry that identifier, other than the asking one; null when
    // none runs. Called on the asking engine's thread: a raw socket hears both engines' replies.
    std::function<cxChecks_PingSends*(quint16 pxIdentifier)> mPeerOf;
    // Resolves the runs' host names; made on the engine's thread, which the engine adopts as
    // its child.
    cxHostLookupPool* mLookups = nullptr;
    // Makes the engine's transport (raw or datagram sockets, a helper program, a test's stand-in)
    // on the engine's thread, with the engine's I/O service.
    std::function<std::unique_ptr<cxIcmpTransport>(asio::io_context& pxIoService)> mMakeTransport;
    // The monitoring engine's echo identifier; the tools engine's is one more.
    quint16 mBaseIdentifier = 0;
};
