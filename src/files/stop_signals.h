#pragma once

// SIGINT and SIGTERM seen by code that reads for a long time. A program whose signal handlers
// only set a flag for later (SDL's do) would otherwise finish a long read before it noticed.
namespace files {

// Installs handlers for SIGINT and SIGTERM that note the signal and then do what the handler
// installed before did (its function, or the default action, which ends the process). A signal
// that was ignored stays ignored. Call after the handlers it should pass signals on to.
void watchStopSignals();

// Whether SIGINT or SIGTERM arrived since the watch began: long reads give up when it is true.
bool stopRequested();

// Forgets a stop request; for tests.
void clearStopRequest();

}  // namespace files
