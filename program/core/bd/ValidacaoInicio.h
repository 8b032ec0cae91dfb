// The start-up's one validation of the provider with the document-exchange server.
#pragma once

namespace zub {

// While one lives (the main window's first activation), the openings register and validate
// a provider with the document-exchange server once: a reopening on the provider validated
// last, with the same user code and password (the provider selection that the start-up shows
// for an incomplete provider), keeps the outcome of that validation, its ticket included,
// instead of asking the server again.
class ValidacaoUnicaNoInicio {
public:
    ValidacaoUnicaNoInicio();
    ~ValidacaoUnicaNoInicio();
    ValidacaoUnicaNoInicio(const ValidacaoUnicaNoInicio&) = delete;
    ValidacaoUnicaNoInicio& operator=(const ValidacaoUnicaNoInicio&) = delete;
};

} // namespace zub
