// The host's UI component blocks.
#pragma once

#include "ui/blocks/ColorPicker.hpp"
#include "ui/blocks/DimensionBlocks.hpp"
#include "ui/blocks/DirectionBlock.hpp"
#include "ui/blocks/ExpressionBlock.hpp"
#include "ui/blocks/FaceSelectBlock.hpp"
#include "ui/blocks/ListBlock.hpp"
#include "ui/blocks/ManipBlocks.hpp"
#include "ui/blocks/OnPathDimension.hpp"
#include "ui/blocks/PlaneBlock.hpp"
#include "ui/blocks/PointBlock.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/ToleranceBlocks.hpp"
#include "ui/blocks/TreeControlBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"
#include "ui/blocks/VectorBlock.hpp"
#include "ui/blocks/Widget.hpp"
