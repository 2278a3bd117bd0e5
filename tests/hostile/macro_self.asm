$macro again
 again
$macroend
$macro grow
 grow %1%1
$macroend
	fcb 1
 again
	fcb 2
 grow x
	fcb 3
