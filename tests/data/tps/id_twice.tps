LM=2
0 0
1 0
ID=a
LM=2
0 0
2 0
ID=b
COMMENT=second outline
ID=c
