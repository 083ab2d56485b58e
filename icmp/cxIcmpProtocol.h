#pragma once
#include <QtGlobal>

// The numbers that the engine and the window share: ICMP message types as the engine's runs
// see them, the kinds of run, how a route ends and where the engine's numbers wrap. No asio
// here, so that the window can read them without the engine.
namespace cxIcmpProtocol {

// ICMP types as the runs see them; ICMPv6 types are mapped onto these on receipt.
constexpr quint8 EchoReply = 0;      // also the type a time-out is reported with
constexpr quint8 Unreachable = 3;
constexpr quint8 Redirect = 5;
constexpr quint8 EchoRequest = 8;
constexpr quint8 TimeExceeded = 11;
constexpr quint8 ParameterProblem = 12;
constexpr quint8 SendFailed = 19;    // not on the wire: the engine's own report of a failed send

// ICMPv6 types on the wire.
constexpr quint8 Ipv6Unreachable = 1;
constexpr quint8 Ipv6TimeExceeded = 3;
constexpr quint8 Ipv6ParameterProblem = 4;
constexpr quint8 Ipv6EchoRequest = 128;
constexpr quint8 Ipv6EchoReply = 129;
constexpr quint8 Ipv6Redirect = 137;

// Kinds of run (the ping type of a record and of the engine's start calls); any kind above
// ToolPing is a trace.
constexpr quint8 ToolPing = 1;       // a host of the Ping tab
constexpr quint8 ToolTrace = 3;      // the trace of the Traceroute tab

// How a route ends, as the engine's mxTraceMarkFinalHop call says it.
enum eFinalHop : quint8 {
    FinalReached = 0,     // the destination answered
    FinalHopLimit = 1,    // the hop limit ran out first
    FinalUnreachable = 2, // a router reported the destination unreachable
    FinalSendFailed = 3   // the request could not be sent
};

// Ping ids, trace ids and sequence numbers run from 1 below this; sequence numbers then go on
// at 0, ids at 1.
constexpr quint16 IdWrap = 65500;

} // namespace cxIcmpProtocol
