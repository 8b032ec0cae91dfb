// The start-up as one work of the clerk's for what the program refuses in plain boxes.
#pragma once

namespace zub {

// While one lives (the main window's first activation), a refusal worded in full (RecusaExplicada)
// is told once, however many steps of the start-up meet it and whatever the clerk clicks meanwhile:
// the click on the first box's OK, which starts new work anywhere else (LimpaContextoErro), does not
// make the next step of the same start-up tell it again. The rest of the error context is emptied as
// ever.
class RecusasDitasUmaVezNoInicio {
public:
    RecusasDitasUmaVezNoInicio();
    ~RecusasDitasUmaVezNoInicio();
    RecusasDitasUmaVezNoInicio(const RecusasDitasUmaVezNoInicio&) = delete;
    RecusasDitasUmaVezNoInicio& operator=(const RecusasDitasUmaVezNoInicio&) = delete;
};

} // namespace zub
