/*
 * Puts the program back to its start-up state in one call: each module's restore step, empty quote
 * collections and securities, no stored headlines, the view, HTTP and checker pointers forgotten
 * without being freed, and every minute-timer hold released.
 */
#include "update/StartupState.h"

#include "model/DocumentView.h"
#include "model/Global.h"
#include "model/NewsStories.h"
#include "model/Quotes.h"
#include "model/Securities.h"
#include "model/UpdateSettings.h"
#include "update/MarketsDisplay.h"
#include "update/MinuteTimer.h"
#include "update/NewQuotes.h"
#include "update/POP.h"
#include "update/RAS.h"
#include "update/UpdateCycle.h"

void RestoreStartupState()
{
    RestoreGlobalStartupValues();
    RestoreUpdateStartupValues();
    RestoreRasStartupValues();
    RestoreMailStartupValues();
    g_StockQuotes.Clear();
    g_OptionQuotes.Clear();
    g_Securities = Securities();
    g_StoredNews.reset();
    RestoreUpdateCycleStartupValues();
    g_bNewQuotes = false;
    HeadlessMarkets().Clear();
    SetDocumentView(nullptr);
    g_HTTP = nullptr;
    g_Orvanta = nullptr;
    ResetMinuteTimer();
}
