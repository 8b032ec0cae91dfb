// The unit that compiles grafico.h once for every target that reuses it.
