#pragma once

// Makes the proxy of the preferences the proxy of every web request from now on: an HTTP
// proxy (with credentials when asked for) when useProxy is set, direct connections otherwise.
void apply_network_proxy();
