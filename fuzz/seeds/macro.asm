$macro wait
loop	brclr %1,%2,loop
	bset %1,%2
$macroend
$macro twice
	wait %1 %2
	wait %1 %2
$macroend
	org $C000
	wait $40 #$80
	twice $41 #1 ; comment dropped
	inca %0 %9 %12
$macro self
 self %1
$macroend
 self 1
$macro
$macroend
$macroend
