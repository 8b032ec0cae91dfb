// A file of the program folder that the program's user may not read, as a root "cp -a" restore of
// the program's owner-only file leaves it for the clerk's user.
#pragma once

#include <QString>
#include <functional>

namespace zub::teste {

// Runs `f` as a user that may not read `arquivo` of the test's program folder `pasta`. As root (who
// reads everything): `arquivo` left root's and 0600, the rest of `pasta` given to the user "nobody",
// as whom `f` runs (the effective user of the whole process meanwhile), then everything given back.
// As anyone else: the file's permissions taken away. The test's own folder above `pasta` is opened
// to be passed through; one further up is never changed: when "nobody" may not pass it (a checkout
// inside a folder only its owner can enter), nothing runs and the answer is false.
bool ComoQuemNaoLe(const QString& pasta, const QString& arquivo, const std::function<void()>& f);

} // namespace zub::teste
