// The handlers of Horn-Schunck's menu items: α and the iteration count,
// the bounds of the runner's --hs-alpha and --hs-iterations. They only set
// the session's run options, which the next command's run takes.
#include "app/Unit1.h"
#include "app/window_session.h"

void TForm1::HsAlpha1Click(TObject*)
{
    HornSchunckParams& hs = Session->runOptions.hornSchunck;
    const std::optional<double> alpha =
        AskNumber(this, "Horn-Schunck α", "The weight of smoothness α of hs and hs-pyramid (luma 0..255), above 0:",
                  hs.alpha, 0.001, 1e6, 3);
    if (alpha) hs.alpha = *alpha;
}

void TForm1::HsIterations1Click(TObject*)
{
    HornSchunckParams& hs = Session->runOptions.hornSchunck;
    const std::optional<double> iterations =
        AskNumber(this, "Horn-Schunck iterations",
                  "The Jacobi iterations of hs and hs-pyramid (at each pyramid level), 1 to 100000:", hs.iterations,
                  1, 100000, 0);
    if (iterations) hs.iterations = int(*iterations);
}
