# The usual time of each play route, in seconds, on an eight-core machine running the whole suite.
# ctest starts the costliest tests first, and a clean build has no timings of its own: with these
# the longest routes start at once and the short ones fill in beside them, instead of a long one
# starting last and running on alone. A route missing here counts as an average one.
set_tests_properties(ChapterNinePlay.ChapterNineByTheControls PROPERTIES COST 450)
set_tests_properties(ChapterThreePlay.ChapterThreeByTheControls PROPERTIES COST 430)
set_tests_properties(ChapterFourPlay.ChapterFourByTheControls PROPERTIES COST 420)
set_tests_properties(ChapterSixPlay.ChapterSixByTheControls PROPERTIES COST 400)
set_tests_properties(ChapterThirteenPlay.ChapterThirteenByTheControls PROPERTIES COST 380)
set_tests_properties(ChapterTwelvePlay.ChapterTwelveByTheControls PROPERTIES COST 360)
set_tests_properties(ChapterFivePlay.ChapterFiveByTheControls PROPERTIES COST 290)
set_tests_properties(ChapterTwoPlay.ChapterTwoByTheControls PROPERTIES COST 280)
set_tests_properties(ChapterEightPlay.ChapterEightByTheControls PROPERTIES COST 250)
set_tests_properties(ChapterOnePlay.ChapterOneByTheControls PROPERTIES COST 225)
set_tests_properties(ChapterSevenPlay.ChapterSevenByTheControls PROPERTIES COST 220)
set_tests_properties(ChapterFivePlay.AJumpIntoTheLaidFunnelLeavesItOnItsMarks PROPERTIES COST 100)
set_tests_properties(ChapterTwoPlay.APlayerLeftInThePitClimbsToThePlatformAtTheTop PROPERTIES COST 195)
set_tests_properties(ChapterTwelvePlay.TheLidWaitsForThePiece PROPERTIES COST 180)
set_tests_properties(ChapterTwelvePlay.TheSaveInTheDoorwayIsNoTrap PROPERTIES COST 170)
set_tests_properties(ChapterFourteenPlay.ChapterFourteenByTheControls PROPERTIES COST 175)
set_tests_properties(ChapterTwoPlay.FromTheRedSideAnyJumpLeadsBackOntoThePlatform PROPERTIES COST 150)
set_tests_properties(ChapterFifteenPlay.WithEveryEarlierSecretTheWayOutEndsTheGameInBlack PROPERTIES COST 125)
set_tests_properties(ChapterTenPlay.ChapterTenByTheControls PROPERTIES COST 110)
set_tests_properties(ChapterElevenPlay.ChapterElevenByTheControls PROPERTIES COST 105)
set_tests_properties(ChapterFifteenPlay.WithOneSecretMissingTheFloorGivesWayIntoTheBadEnding PROPERTIES COST 100)
set_tests_properties(ChapterSevenPlay.AWronglySeatedPieceComesOutAgain PROPERTIES COST 65)
set_tests_properties(ChapterTenPlay.TheLiftShaftHoldsWhoeverWalksIn PROPERTIES COST 50)

