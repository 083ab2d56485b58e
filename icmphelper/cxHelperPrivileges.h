#pragma once

// What the helper gives up once its raw sockets are open. Each step either succeeds or ends
// the helper; none is skipped quietly.
class cxHelperPrivileges
{
public:
    // Kill the helper when its parent ends; false if the parent has ended already.
    static bool mxFollowParent();
    // Clears the ambient, permitted, effective and inheritable capability sets and what it may
    // of the bounding set (all of it when the helper runs with CAP_SETPCAP; otherwise no new
    // privileges and the filter's ban on execve leave the bounding set nothing to grant); sets
    // no new privileges; keeps the helper undumpable, so that no one attaches to its sockets.
    static bool mxDropAll();
    // Admits only the system calls of the serving loop, each with the arguments the helper
    // gives it: reads and writes on pxParent; echo requests out (flags 0) and answers in on the
    // raw sockets pxRaw4 and pxRaw6 (-1: none); their hop limit; poll, the clock and the exit.
    // Any other call, option or descriptor kills the helper. Builds with sanitizers keep what
    // they need (their allocator, never executable memory, their report on standard error).
    static bool mxConfineSystemCalls(int pxParent, int pxRaw4, int pxRaw6);
};
