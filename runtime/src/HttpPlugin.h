#pragma once
// The HTTP plug-in's entry (HttpCurl.cpp): a new libcurl transport.
#include "rt/Http.h"

namespace rt {

using CurlTransportEntry = HttpTransport*();
inline constexpr const char* CURL_TRANSPORT_ENTRY = "zantor_curl_transport";

} // namespace rt
