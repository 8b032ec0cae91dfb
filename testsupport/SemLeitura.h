// Running part of a test as a user who is not root: the permissions of the program's folders hold
// for the program as they hold for a clerk, however the tests run (CI runs them as root, who reads
// and writes through every permission).
#pragma once

#include <QString>
#include <functional>

namespace zub::teste {

// Runs `f` as a user who meets the permissions of the test's program folder `pasta`. As root:
// `pasta` and everything in it given to the user "nobody", as whom `f` runs (the real and
// effective user and group of the whole process meanwhile), then everything given back to root,
// whatever `f` does. The test's own folder above `pasta` is opened to be passed through; every
// folder further up must already let "nobody" through, and does for the folders the base fixture
// makes (AmbienteTeste.h). As anyone else, `f` runs as it is. Answers whether `f` ran: when it
// could not, the test has failed, saying why.
bool ComoOutroUsuario(const QString& pasta, const std::function<void()>& f);

// Runs `f` as a user that may not read `arquivo` of the test's program folder `pasta`, as a root
// "cp -a" restore of the program's owner-only file leaves it for the clerk's user. As root:
// `arquivo` left root's and 0600, and `f` run as in ComoOutroUsuario. As anyone else: the file's
// permissions taken away. Answers whether `f` ran, as ComoOutroUsuario.
bool ComoQuemNaoLe(const QString& pasta, const QString& arquivo, const std::function<void()>& f);

} // namespace zub::teste
