@ECHO OFF
REM The board's nightly forum listing, for Task Scheduler or the board's
REM own nightly event: NIGHTLY.BAT [BOARD-FOLDER [CONFIGURATION-FILE]]
REM
REM Set the board's folder and configuration file in the two SET lines
REM below, or give them as the task's arguments. orvanel.exe is the one
REM beside this file. The run's screen goes to ORVANEL.LOG and the line
REM that names what went wrong to ORVANEL.ERR, both in the board's folder;
REM one line for each run, with its date, is added to NIGHTLY.LOG there.
REM NIGHTLY.BAT ends with orvanel's own exit code, so Task Scheduler's
REM "Last Run Result" shows it: 0x0 means the listing was written.
SETLOCAL
SET "BOARD=C:\BBS"
SET "CONFIG=FORUMS.CFG"
REM A configuration written for DOS names its files with drive letters;
REM say which folder a letter stands for, for example:
REM SET "ORVANEL_DRIVE_C=D:\DOSBOARD"
IF NOT "%~1"=="" SET "BOARD=%~1"
IF NOT "%~2"=="" SET "CONFIG=%~2"
SET "ORVANEL=%~dp0orvanel.exe"

IF NOT EXIST "%ORVANEL%" (
  ECHO NIGHTLY: %ORVANEL% is missing; keep NIGHTLY.BAT beside orvanel.exe.
  EXIT /B 2
)
REM Relative INPUT= and OUTPUT= names are taken from the current folder,
REM and the work files are made there: it must be the board's.
IF NOT EXIST "%BOARD%\" (
  ECHO NIGHTLY: the board's folder %BOARD% does not exist; set BOARD= in NIGHTLY.BAT.
  EXIT /B 2
)
CD /D "%BOARD%"

"%ORVANEL%" "%CONFIG%" > "ORVANEL.LOG" 2> "ORVANEL.ERR"
SET "CODE=%ERRORLEVEL%"

REM Every exit code sorted; a negative one is a crash (a Windows
REM exception code), and every code but 0 a failure.
IF %CODE% EQU 0 (
  SET "SAID=Forum listing written."
) ELSE IF %CODE% LSS 0 (
  SET "SAID=orvanel crashed (exit code %CODE%); the previous listing stays in place. Please report it."
) ELSE IF %CODE% EQU 1 (
  SET "SAID=%CONFIG% has an error; correct it (see ORVANEL.ERR); the previous listing stays in place."
) ELSE IF %CODE% EQU 2 (
  SET "SAID=orvanel was not given its configuration file (see ORVANEL.ERR); nothing was touched."
) ELSE IF %CODE% EQU 255 (
  SET "SAID=orvanel failed (see ORVANEL.ERR); the previous listing stays in place."
) ELSE IF %CODE% GEQ 129 (
  SET "SAID=orvanel was interrupted (exit code %CODE%); the previous listing stays in place."
) ELSE (
  SET "SAID=orvanel ended with exit code %CODE%; the previous listing stays in place."
)
ECHO NIGHTLY: %SAID%
IF %CODE% NEQ 0 IF EXIST "ORVANEL.ERR" TYPE "ORVANEL.ERR"
>> "NIGHTLY.LOG" ECHO %DATE% %TIME% exit code %CODE%: %SAID%
EXIT /B %CODE%
