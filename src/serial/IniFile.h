// Qt-free.
#pragma once
