// Precompiled for the report layer (QtGui, no widgets): the QtCore set and the painting headers.
#pragma once

#include "cmake/pch/nucleo.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRectF>
