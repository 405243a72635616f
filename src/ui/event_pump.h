#pragma once

namespace mirevo {

// Runs pending user-interface events at most once per time slice (about 10 ms);
// between slices a call costs one read of a coarse clock. Dispatching after
// every Base64 group would make a long paste crawl.
void pump_events_in_slices();

// Hands pump_events_in_slices to the Base64 decoder.
void install_event_pump();

}  // namespace mirevo
